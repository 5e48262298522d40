#pragma once
// The style-sheet library: plain files in css/, any name. Its scratch folder css/test holds the sample
// page shipped with the program and the test.css the preview writes for it.

#include <string>
#include <string_view>

#include "common/result.h"
#include "library/plain_item_folder.h"
#include "settings/program_folder.h"

namespace velmo {

class StyleSheetLibrary : public PlainItemFolder {
public:
    explicit StyleSheetLibrary(const ProgramFolder& folder);

    // Writes the text as test.css beside the sample page; returns the sample page's path.
    Result<std::string> preview(std::string_view text) const;
};

}  // namespace velmo
