#pragma once
// The file side of the page editors: a page read for editing, saved in place, and previewed through a
// file beside it.

#include <string>

#include "common/result.h"
#include "text/text_files.h"

namespace velmo {

struct EditedPage {
    std::string path;
    std::string text;  // every line followed by CR LF
    bool utf8 = false; // the file was UTF-8: it is saved as UTF-8 again, so its declared character set stays true
};

EditedPage openPageForEditing(const std::string& path);

// Replaces the file with the text followed by CR LF.
Status savePageFromEditor(const EditedPage& page, const std::string& text);

// The preview file: the page's path with "tarnextest.html" appended.
std::string previewPathOf(const std::string& path);
Status writePreview(const EditedPage& page, const std::string& text);
void removePreview(const EditedPage& page);

}  // namespace velmo
