#pragma once
// The template library: one scrambled file per template in template/Text or template/Image, each
// with its companion folder (the template's path less its last character) holding its style.css and
// pictures. What the template manager and the command line do to it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "library/library_folders.h"
#include "library/library_outcome.h"
#include "library/template_text.h"
#include "settings/program_folder.h"

namespace velmo {

struct LoadedTemplate {
    TemplateSections sections;  // what the split gives; missing sections are empty
    bool wellFormed = false;    // the text split into exactly three sections
    std::string styleSheet;     // style.css of the companion folder, every line followed by CR LF; "" without
};

class TemplateLibrary {
public:
    // Fails when the library key cannot be read.
    static Result<TemplateLibrary> open(const ProgramFolder& folder, TemplateKind kind);
    TemplateLibrary(const ProgramFolder& folder, TemplateKind kind, std::string key);

    TemplateKind kind() const { return kind_; }
    const std::string& folder() const { return folder_; }  // the kind folder
    std::string pathOf(std::string_view name) const;
    bool exists(std::string_view name) const;
    std::vector<std::string> names() const;  // the template files; subfolders are not templates

    // What selecting a template shows: a file that cannot be read gives empty sections.
    LoadedTemplate load(std::string_view name) const;

    // The sections of a scrambled template file from anywhere. A file that cannot be read or does not
    // split into exactly three sections is refused with the system's message.
    std::optional<TemplateSections> importFile(std::string_view path, Frontend& frontend) const;

    // Stores the sections under the name, replacing a template of that name, and writes the style
    // sheet as style.css into its companion folder. Blank sections change nothing.
    LibraryOutcome save(std::string_view name, const TemplateSections& sections, std::string_view styleSheet,
                        Frontend& frontend) const;

    // Stores the sections under the new name with the old companion folder's files, then removes the
    // old template. A new name equal to the old one keeps the template as it is.
    LibraryOutcome rename(std::string_view oldName, std::string_view newName, const TemplateSections& sections,
                          Frontend& frontend) const;

    // Asks, then removes the template and its companion folder. A companion folder that another
    // template still uses (their names differ only in the last character) is kept.
    LibraryOutcome remove(std::string_view name, Frontend& frontend) const;

    // Writes the sample page of the sections into the kind's scratch folder with the companion files
    // of templateName ("" for none) and the style sheet; returns the page's path. Never touches the
    // stored template.
    Result<std::string> preview(const TemplateSections& sections, std::string_view styleSheet,
                                std::string_view templateName) const;

private:
    Status checkNewName(std::string_view name) const;
    // The other existing templates whose companion folder is this name's.
    std::vector<std::string> sharingCompanion(std::string_view name, std::string_view alsoExcept = {}) const;
    bool confirmSharedChange(std::string_view name, const std::vector<std::string>& sharers, Frontend& frontend) const;

    TemplateKind kind_;
    std::string folder_;
    std::string key_;
};

// Empties the scratch folders of both kinds, as the template manager does when it closes.
void clearTemplateScratchFolders(const ProgramFolder& folder);

}  // namespace velmo
