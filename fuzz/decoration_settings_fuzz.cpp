// Any bytes in the meta, keyword and title files: loading must not fail, the character set they name
// must write a page, and the keyword table they make must link a page without breaking it.
#include <cstdint>
#include <cstdlib>

#include "engine/keyword_links.h"
#include "engine/page_encoding.h"
#include "scratch_program_folder.h"
#include "settings/decoration_settings.h"
#include "settings/settings_files.h"
#include "webtext/page_charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ProgramFolder& folder = fuzz::folderWithSettingsFiles(
        data, size,
        {settings_files::kMeta, settings_files::kLinkKeywords, settings_files::kLinkTargets, settings_files::kImageWindowTitle});

    ConversionSettings s;
    LoadDecorationSettings(folder, s);
    const std::string charset = effectiveCharset(s.Charset);
    if (!isPlainCharsetLabel(charset)) std::abort();  // it stands in every page's head as it is
    const std::string page = "<HTML><HEAD><TITLE>" + s.ImageWindowTitle.value_or("t") + "</TITLE></HEAD><BODY>" +
                             s.MetaKeywords + " " + s.MetaDescription + "</BODY></HTML>";
    (void)encodePage(applyKeywordLinks(page, buildKeywordTable(s.LinkKeywords, s.LinkTargets)), charset);
    return 0;
}
