#include "core/ContentJsonParser.h"

#include <utility>
#include <vector>

#include "core/ContentNode.h"
#include "core/PrintableText.h"

namespace Mirewick {

namespace {

using Json = nlohmann::json;

/// The parser's message without its "[json.exception…] " prefix. The last token it quotes comes
/// straight from the file and may hold bytes that are not UTF-8, so it is escaped.
std::string ParserMessage(const Json::exception& e) {
    const std::string message = e.what();
    const std::size_t end = message.find("] ");
    return PrintableText::Escape(end == std::string::npos ? message : message.substr(end + 2));
}

/// Builds the document from the parser's events while keeping track of where in it the parser
/// is, so that each problem can name its JSON pointer.
class DocumentBuilder : public Json::json_sax_t {
public:
    DocumentBuilder(const std::string& file, ContentErrors& errors) : _file(file), _errors(errors) {}

    Json TakeDocument() { return std::move(_root); }
    bool Failed() const { return _failed; }

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t& /*text*/) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t& /*value*/) override {
        Report(NextPath(), "binary values are not JSON");
        _failed = true;
        return false;
    }

    bool start_object(std::size_t /*elements*/) override { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Frame& frame = _open.back();
        frame.key = std::move(name);
        frame.keyPending = true;
        if (frame.value->contains(frame.key)) {
            Report(NextPath(), "key \"" + frame.key + "\" given twice in one object");
        }
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& lastToken,
                     const Json::exception& error) override {
        // Error 406 is a number the parser read but cannot hold, e.g. 1e400.
        if (error.id == 406) {
            Report(NextPath(), "number " + PrintableText::Escape(lastToken) + " is out of range");
        } else {
            Report(NextPath(), "invalid JSON: " + ParserMessage(error));
        }
        _failed = true;
        return false;
    }

private:
    struct Frame {
        Json* value;
        std::string path;  // JSON pointer of this container
        std::string key;   // the object key just read
        bool keyPending = false;
    };

    /// The JSON pointer of the value the parser reads next.
    std::string NextPath() const {
        if (_open.empty()) {
            return "";
        }
        const Frame& frame = _open.back();
        if (frame.value->is_array()) {
            return frame.path + "/" + std::to_string(frame.value->size());
        }
        return frame.keyPending ? frame.path + "/" + ContentNode::EscapePointerToken(frame.key) : frame.path;
    }

    /// Places a value where the parser is; returns where it now lives.
    Json* Place(Json&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& frame = _open.back();
        if (frame.value->is_array()) {
            frame.value->push_back(std::move(value));
            return &frame.value->back();
        }
        frame.keyPending = false;
        Json& slot = (*frame.value)[frame.key];
        slot = std::move(value);
        return &slot;
    }

    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        const std::string path = NextPath();
        if (_open.size() >= ContentJsonParser::MAX_DEPTH) {
            Report(path, "nested deeper than " + std::to_string(ContentJsonParser::MAX_DEPTH) + " levels");
            _failed = true;
            return false;
        }
        Json* placed = Place(std::move(container));
        _open.push_back({placed, path, {}, false});
        return true;
    }

    bool Close() {
        _open.pop_back();
        return true;
    }

    void Report(const std::string& path, const std::string& message) { _errors.Add(_file, path, message); }

    const std::string& _file;
    ContentErrors& _errors;
    Json _root;
    // Pointers into `_root` stay valid: a container only grows while it is the innermost one,
    // and nothing is added to an outer container before the inner one is closed.
    std::vector<Frame> _open;
    bool _failed = false;
};

}  // namespace

std::optional<nlohmann::json> ContentJsonParser::Parse(const std::string& text, const std::string& file,
                                                       ContentErrors& errors) {
    DocumentBuilder builder(file, errors);
    const bool complete = Json::sax_parse(text, &builder);
    if (!complete || builder.Failed()) {
        return std::nullopt;
    }
    return builder.TakeDocument();
}

}  // namespace Mirewick
