#pragma once
// The page-effect library: every subfolder of code/ is a category holding one snippet per file, and
// a scratch folder "test" for the preview page.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "library/library_outcome.h"
#include "library/plain_item_folder.h"
#include "settings/program_folder.h"

namespace velmo {

class EffectLibrary {
public:
    explicit EffectLibrary(const ProgramFolder& folder);

    const std::string& root() const { return root_; }
    std::vector<std::string> categories() const;
    bool hasCategory(std::string_view name) const;
    // The snippets of one category.
    PlainItemFolder snippets(std::string_view category) const;

    // Writes the snippet as a page of its own into the category's scratch folder; returns its path.
    Result<std::string> preview(std::string_view category, std::string_view text) const;

    // Creates the category with its scratch folder, so its preview works before it holds a snippet.
    LibraryOutcome addCategory(std::string_view name, Frontend& frontend) const;
    // Asks, then removes the category's snippets, its scratch folder and the category folder; a
    // category that still holds other subfolders stays, emptied of its snippets.
    LibraryOutcome removeCategory(std::string_view name, Frontend& frontend) const;

private:
    std::string categoryFolder(std::string_view name) const;

    std::string root_;
};

}  // namespace velmo
