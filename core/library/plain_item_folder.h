#pragma once
// A library folder of plain text items, one file each: the style sheets in css/, the snippets of one
// effect category. Items are read with every line followed by CR LF and written with CR LF appended.

#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"
#include "library/library_outcome.h"

namespace velmo {

class PlainItemFolder {
public:
    // itemLabel names an item in messages ("样式表"); deleteQuestion is asked before a delete.
    PlainItemFolder(std::string folder, std::string_view itemLabel, std::string_view deleteQuestion);

    const std::string& folder() const { return folder_; }
    std::string pathOf(std::string_view name) const;
    bool exists(std::string_view name) const;
    std::vector<std::string> names() const;  // files only; the scratch folder is not an item
    std::string load(std::string_view name) const;

    // Writes the text under the name, replacing an item of that name. A blank text changes nothing.
    LibraryOutcome save(std::string_view name, std::string_view text, Frontend& frontend) const;
    // Writes the text under the new name, then removes the old item. A new name equal to the old one
    // keeps the item as it is.
    LibraryOutcome rename(std::string_view oldName, std::string_view newName, std::string_view text,
                          Frontend& frontend) const;
    // Asks, then removes the item.
    LibraryOutcome remove(std::string_view name, Frontend& frontend) const;

private:
    LibraryOutcome write(std::string_view name, std::string_view text, Frontend& frontend) const;
    LibraryOutcome missing(std::string_view name, Frontend& frontend) const;

    std::string folder_;
    std::string itemLabel_;
    std::string deleteQuestion_;
};

}  // namespace velmo
