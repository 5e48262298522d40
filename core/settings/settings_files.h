#pragma once
// Where each settings file lives, relative to the program folder.

#include <string>

namespace velmo::settings_files {

inline std::string suffixList(int converType) { return "cfg/cfg" + std::to_string(converType + 1); }
inline constexpr const char* kWidthChoices = "cfg/cfg10";
inline constexpr const char* kMainRecord = "cfg/cfg13";
inline constexpr const char* kTopCode = "cfg/cfg17";
inline constexpr const char* kBottomCode = "cfg/cfg18";
inline constexpr const char* kImageCaptions = "cfg/cfg19";
inline constexpr const char* kEffectChoice = "cfg/cfg20";
inline constexpr const char* kMeta = "cfg/cfg31";
inline constexpr const char* kLinkKeywords = "cfg/cfg32";
inline constexpr const char* kLinkTargets = "cfg/cfg33";
inline constexpr const char* kImageWindowTitle = "cvcfg/p2hwintitle.txt";
inline constexpr const char* kImageBodyTitle = "cvcfg/p2htitle.txt";
inline constexpr const char* kFlashWindowTitle = "cvcfg/f2hwintitle.txt";
inline constexpr const char* kFlashBodyTitle = "cvcfg/f2htitle.txt";
inline constexpr const char* kOffice2000Flag = "cvcfg/2000.txt";
inline constexpr const char* kOffice2003Flag = "cvcfg/2003.txt";
inline constexpr const char* kEbookTitle = "cvcfg/ebooktitle.txt";
inline constexpr const char* kLinksPerRow = "cvcfg/0quibvelmohn.txt";
inline constexpr const char* kFileNameAsTitle = "cvcfg/fnameastitle.txt";
inline constexpr const char* kEbookMarker = "tarnexebook.txt";
inline constexpr const char* kLibraryKey = "cfg/librarykey";

inline constexpr int kConverTypeCount = 7;

}  // namespace velmo::settings_files
