#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ContentErrors.h"
#include "engine/Math.h"

namespace Mirewick {

/// A place in a content file being read: the JSON value there (or nothing, for a field that is
/// absent), the file name and the JSON pointer to it. Reads report what is wrong to the shared
/// error list at the exact path and hand back a usable fallback, so that loading can go on and
/// report every problem at once.
///
/// For objects the node remembers which fields were read; `RejectUnknownFields` then reports the
/// rest, which catches misspelt optional fields that would otherwise silently take defaults.
class ContentNode {
public:
    ContentNode(const nlohmann::json* value, std::string file, std::string path, ContentErrors* errors);

    bool Exists() const { return _value != nullptr; }
    const nlohmann::json* Json() const { return _value; }
    const std::string& File() const { return _file; }
    /// JSON pointer of this node; "" for the document root.
    const std::string& Path() const { return _path; }
    /// Reports a problem at this node.
    void Error(const std::string& message) const;

    /// Reports "expected an object" when the node holds something else; false then and when the
    /// node is absent.
    bool ExpectObject() const;
    bool IsObject() const { return _value != nullptr && _value->is_object(); }
    bool Has(const std::string& key) const;
    /// The field `key` (absent when missing); marks it as read.
    ContentNode Field(const std::string& key) const;
    /// Reports every field of this object that no read asked for.
    void RejectUnknownFields() const;

    /// The elements of the array in field `key`. A missing field is reported when `required`;
    /// a field that is not an array is always reported. Either gives no elements.
    std::vector<ContentNode> Array(const std::string& key, bool required = true) const;
    /// The elements of this node when it is an array (reported otherwise).
    std::vector<ContentNode> Elements() const;

    /// Typed reads of this node's own value; report a wrong type and give none.
    std::optional<std::string> AsString() const;
    std::optional<std::int32_t> AsInt() const;
    std::optional<double> AsNumber() const;
    std::optional<bool> AsBool() const;
    /// Two or three numbers; a missing third is 0.
    std::optional<Engine::Vec3> AsVec3() const;
    /// Two integers.
    std::optional<Engine::Vec2Int> AsVec2Int() const;

    /// Required fields: "missing field" when absent, a type problem when wrong.
    std::optional<std::string> String(const std::string& key) const;
    std::optional<std::int32_t> Int(const std::string& key) const;
    std::optional<double> Number(const std::string& key) const;
    std::optional<bool> Bool(const std::string& key) const;
    std::optional<Engine::Vec3> Vec3(const std::string& key) const;
    std::optional<Engine::Vec2Int> Vec2Int(const std::string& key) const;

    /// Optional fields: the fallback when absent (or wrong, after reporting it).
    std::string String(const std::string& key, const std::string& fallback) const;
    std::int32_t Int(const std::string& key, std::int32_t fallback) const;
    double Number(const std::string& key, double fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    Engine::Vec3 Vec3(const std::string& key, Engine::Vec3 fallback) const;

    /// A key as one token of a JSON pointer ("~" as "~0", "/" as "~1").
    static std::string EscapePointerToken(const std::string& token);

private:
    std::optional<ContentNode> RequiredField(const std::string& key) const;
    const char* TypeName() const;

    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
    ContentErrors* _errors;
    std::shared_ptr<std::set<std::string>> _readFields;
};

}  // namespace Mirewick
