#pragma once

#include <string>

namespace Mirewick {

class ContentNode;
class ContentLoadContext;

/// One content file and the records made from it. The content database loads its sections in
/// order, so a section may resolve references into the sections before it through the context;
/// after every file is read, each loaded section may check what spans files.
///
/// Adding a file to the game's content means writing one section class and adding it to the
/// app's list (`GameContent::Sections()`).
class ContentSection {
public:
    virtual ~ContentSection() = default;

    /// The file name inside the content folder, e.g. "buildings.json".
    virtual std::string FileName() const = 0;
    /// A missing optional file is skipped; a missing required one is a problem.
    virtual bool IsRequired() const { return true; }
    /// Builds the records from the file's root object, reporting problems on the way.
    virtual void Load(const ContentNode& root, ContentLoadContext& context) = 0;
    /// Checks that need other sections (which may have failed to load: check `IsLoaded`).
    virtual void Validate(ContentLoadContext& /*context*/) {}

    /// The file was read and parsed and `Load` ran (it may still have reported problems).
    bool IsLoaded() const { return _loaded; }
    void SetLoaded(bool loaded) { _loaded = loaded; }

private:
    bool _loaded = false;
};

}  // namespace Mirewick
