#pragma once
// Every setting a conversion run or an e-book build reads. Group A is the main window's state,
// group B lives only in the decoration files that the page decoration dialogs write.

#include <optional>
#include <string>
#include <vector>

namespace velmo {

enum ConverTypeIndex : int {
    kTypeText = 0,
    kTypeImage = 1,
    kTypeFlash = 2,
    kTypeWebPage = 3,
    kTypeWord = 4,
    kTypeExcel = 5,
    kTypePowerPoint = 6,
};

inline constexpr const char* kDefaultEbookTitle = "电子书 -- 整理制作: Velmo V1.3.4";

struct ConversionSettings {
    // Group A: the main window.
    int ConverType = kTypeText;
    std::vector<std::string> SuffixList;
    std::string SourceFolder;
    std::vector<std::string> SelectedFiles;
    int UseCss = 1;
    std::string CssFile;
    int UseEffects = 0;
    std::string EffectCategory;
    std::string EffectFile;
    std::string EffectPlace = "HEAD";
    std::string TextTemplate;
    std::string ImageTemplate;
    std::string ImagesPerRow;
    std::string RowsPerPage;
    std::string ImageWidth;
    std::string AuthorLine;
    std::string SavePath;
    std::string EbookTitle = kDefaultEbookTitle;
    std::string EbookStyle;
    bool Office2000 = false;
    bool RecognizeLinks = false;
    std::string ImageCaptions;
    std::string TopCode;
    std::string BottomCode;
    int PageToTextMethod = 1;

    // Group B: the decoration files.
    std::string Charset;
    std::string MetaKeywords;
    std::string MetaDescription;
    std::vector<std::string> LinkKeywords;
    std::vector<std::string> LinkTargets;
    std::optional<std::string> ImageWindowTitle;
    std::optional<std::string> ImageBodyTitle;
    std::optional<std::string> FlashWindowTitle;
    std::optional<std::string> FlashBodyTitle;
};

// The character set a page declares: the stored one, or "gb2312" when it is shorter than 4 characters
// or no known character set.
std::string effectiveCharset(const std::string& storedCharset);

}  // namespace velmo
