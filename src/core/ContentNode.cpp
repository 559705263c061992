/*
 * Wraps a pointer into a parsed JSON document and reads typed values from it, adding problems to
 * the error list instead of throwing. A keyed read goes through `Field`, which records the key and
 * builds a child node with the longer path, and then through one of the `As…` readers, which
 * checks the type and converts. An absent value is a null pointer: the `As…` readers pass it on
 * silently, and only the required reads report it. Nodes do not own the JSON, so the document must
 * outlive them and stay unchanged while they are used.
 */
#include "core/ContentNode.h"

#include <cmath>
#include <limits>

namespace Mirewick {

// The set of read keys sits behind a shared pointer, so const reads can add to it and copies of a
// node share one record. A second `Field` call for the same key builds a new child with an empty
// set of its own.
ContentNode::ContentNode(const nlohmann::json* value, std::string file, std::string path,
                         ContentErrors* errors)
    : _value(value),
      _file(std::move(file)),
      _path(std::move(path)),
      _errors(errors),
      _readFields(std::make_shared<std::set<std::string>>()) {}

void ContentNode::Error(const std::string& message) const {
    if (_errors != nullptr) {
        _errors->Add(_file, _path, message);
    }
}

const char* ContentNode::TypeName() const {
    if (_value == nullptr) {
        return "nothing";
    }
    switch (_value->type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// An absent node gives false without a report, so a caller that needs the object has to report its
// absence itself.
bool ContentNode::ExpectObject() const {
    if (_value == nullptr) {
        return false;
    }
    if (!_value->is_object()) {
        Error(std::string("expected an object, found ") + TypeName());
        return false;
    }
    return true;
}

bool ContentNode::Has(const std::string& key) const {
    return _value != nullptr && _value->is_object() && _value->contains(key);
}

std::string ContentNode::EscapePointerToken(const std::string& token) {
    std::string escaped;
    for (char c : token) {
        // Each character is escaped once in a single pass, so the "~" written for a slash is not
        // escaped again: `a/b~c` becomes `a~1b~0c`.
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

ContentNode ContentNode::Field(const std::string& key) const {
    // The key is recorded even when the field is missing or this node is no object. Asking for a
    // field is what makes it known, whatever it holds.
    _readFields->insert(key);
    const nlohmann::json* child = nullptr;
    if (_value != nullptr && _value->is_object()) {
        auto it = _value->find(key);
        if (it != _value->end()) {
            child = &*it;
        }
    }
    // An absent field still gets its full path, so that "missing field" can be reported at the
    // place where it should stand. A JSON null is a value, not an absence: it exists and fails the
    // later type check.
    return ContentNode(child, _file, _path + "/" + EscapePointerToken(key), _errors);
}

// Call this after the last read of the object, since a field that has not been asked for yet would
// be reported as unknown. It looks at this object only; nested objects keep their own records and
// need their own call.
void ContentNode::RejectUnknownFields() const {
    if (_value == nullptr || !_value->is_object()) {
        return;
    }
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        if (_readFields->count(it.key()) == 0) {
            ContentNode(&it.value(), _file, _path + "/" + EscapePointerToken(it.key()), _errors)
                .Error("unknown field");
        }
    }
}

std::vector<ContentNode> ContentNode::Elements() const {
    std::vector<ContentNode> elements;
    if (_value == nullptr) {
        return elements;
    }
    if (!_value->is_array()) {
        Error(std::string("expected an array, found ") + TypeName());
        return elements;
    }
    for (std::size_t i = 0; i < _value->size(); ++i) {
        // The index becomes the last token of the path, so the third element of `/Prices` is
        // reported at `/Prices/2`.
        elements.emplace_back(&(*_value)[i], _file, _path + "/" + std::to_string(i), _errors);
    }
    return elements;
}

std::vector<ContentNode> ContentNode::Array(const std::string& key, bool required) const {
    ContentNode field = Field(key);
    if (!field.Exists()) {
        // When the parent is no object, each of its fields would look missing, so the report is
        // left out here and the parent's wrong type is a matter for `ExpectObject`.
        if (required && IsObject()) {
            field.Error("missing field");
        }
        return {};
    }
    return field.Elements();
}

std::optional<std::string> ContentNode::AsString() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    if (!_value->is_string()) {
        Error(std::string("expected a string, found ") + TypeName());
        return std::nullopt;
    }
    return _value->get<std::string>();
}

std::optional<std::int32_t> ContentNode::AsInt() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    if (_value->is_number_integer()) {
        // The JSON library counts unsigned values as integers too and stores parsed non-negative
        // numbers that way. They are compared as 64-bit unsigned, since a value above the signed
        // 64-bit maximum would turn negative if read as signed. For example, 3000000000 exceeds
        // 2147483647 and is reported.
        if (_value->is_number_unsigned()) {
            auto v = _value->get<std::uint64_t>();
            if (v > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
                Error("integer out of range");
                return std::nullopt;
            }
            return static_cast<std::int32_t>(v);
        }
        auto v = _value->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            Error("integer out of range");
            return std::nullopt;
        }
        return static_cast<std::int32_t>(v);
    }
    // A number written with a fraction or exponent is stored as floating point, so `2.0` ends here
    // as well: "expected an integer, found a number".
    Error(std::string("expected an integer, found ") + TypeName());
    return std::nullopt;
}

std::optional<double> ContentNode::AsNumber() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    if (!_value->is_number()) {
        Error(std::string("expected a number, found ") + TypeName());
        return std::nullopt;
    }
    double v = _value->get<double>();
    if (!std::isfinite(v)) {
        Error("number out of range");
        return std::nullopt;
    }
    return v;
}

std::optional<bool> ContentNode::AsBool() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    if (!_value->is_boolean()) {
        Error(std::string("expected true or false, found ") + TypeName());
        return std::nullopt;
    }
    return _value->get<bool>();
}

std::optional<Engine::Vec3> ContentNode::AsVec3() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    // The array test comes first because `size()` also answers for other types: it is 1 for a
    // string and the field count for an object.
    if (!_value->is_array() || _value->size() < 2 || _value->size() > 3) {
        Error(std::string("expected an array of 2 or 3 numbers, found ") + TypeName());
        return std::nullopt;
    }
    float parts[3] = {0.0f, 0.0f, 0.0f};
    bool ok = true;
    std::vector<ContentNode> elements = Elements();
    // The loop goes on after a bad element so that each one is reported at its own index. The size
    // check above keeps `i` within `parts`, and with two numbers the third part stays 0.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::optional<double> v = elements[i].AsNumber();
        ok = ok && v.has_value();
        parts[i] = v ? static_cast<float>(*v) : 0.0f;
    }
    if (!ok) {
        return std::nullopt;
    }
    return Engine::Vec3(parts[0], parts[1], parts[2]);
}

std::optional<Engine::Vec2Int> ContentNode::AsVec2Int() const {
    if (_value == nullptr) {
        return std::nullopt;
    }
    if (!_value->is_array() || _value->size() != 2) {
        Error(std::string("expected an array of 2 integers, found ") + TypeName());
        return std::nullopt;
    }
    std::vector<ContentNode> elements = Elements();
    // Both elements are read before either is tested, so two wrong values give two reports in one
    // run.
    std::optional<std::int32_t> x = elements[0].AsInt();
    std::optional<std::int32_t> y = elements[1].AsInt();
    if (!x || !y) {
        return std::nullopt;
    }
    return Engine::Vec2Int(*x, *y);
}

// Returns the field only when it exists, and reports it as missing only when this node is an
// object. The typed reads below build on it, so an absent field gives one report and a wrong type
// another, never both.
std::optional<ContentNode> ContentNode::RequiredField(const std::string& key) const {
    ContentNode field = Field(key);
    if (!field.Exists()) {
        if (IsObject()) {
            field.Error("missing field");
        }
        return std::nullopt;
    }
    return field;
}

std::optional<std::string> ContentNode::String(const std::string& key) const {
    auto field = RequiredField(key);
    return field ? field->AsString() : std::nullopt;
}
std::optional<std::int32_t> ContentNode::Int(const std::string& key) const {
    auto field = RequiredField(key);
    return field ? field->AsInt() : std::nullopt;
}
std::optional<double> ContentNode::Number(const std::string& key) const {
    auto field = RequiredField(key);
    return field ? field->AsNumber() : std::nullopt;
}
std::optional<bool> ContentNode::Bool(const std::string& key) const {
    auto field = RequiredField(key);
    return field ? field->AsBool() : std::nullopt;
}
std::optional<Engine::Vec3> ContentNode::Vec3(const std::string& key) const {
    auto field = RequiredField(key);
    return field ? field->AsVec3() : std::nullopt;
}
std::optional<Engine::Vec2Int> ContentNode::Vec2Int(const std::string& key) const {
    auto field = RequiredField(key);
    return field ? field->AsVec2Int() : std::nullopt;
}

// The reads with a fallback skip `RequiredField`, so absence is silent. A wrong type is reported
// by the `As…` reader and then replaced by the fallback too, so the caller cannot tell the two
// cases apart from the result.
std::string ContentNode::String(const std::string& key, const std::string& fallback) const {
    return Field(key).AsString().value_or(fallback);
}
std::int32_t ContentNode::Int(const std::string& key, std::int32_t fallback) const {
    return Field(key).AsInt().value_or(fallback);
}
double ContentNode::Number(const std::string& key, double fallback) const {
    return Field(key).AsNumber().value_or(fallback);
}
bool ContentNode::Bool(const std::string& key, bool fallback) const {
    return Field(key).AsBool().value_or(fallback);
}
Engine::Vec3 ContentNode::Vec3(const std::string& key, Engine::Vec3 fallback) const {
    return Field(key).AsVec3().value_or(fallback);
}

}  // namespace Mirewick
