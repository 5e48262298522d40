#pragma once
// Everything one conversion run takes from the main window.

#include <string>
#include <vector>

#include "settings/conversion_settings.h"
#include "settings/program_folder.h"

namespace velmo {

struct ConversionRequest {
    int type = kTypeText;       // text, image or Flash
    std::string cssPath;        // style-sheet mode when the template path is empty
    std::string templatePath;   // template mode when not empty
    std::string saveFolder;     // the result folder is saveFolder + "VelmoResult/"
    std::vector<std::string> files;  // full paths of the selected files, in list order

    bool useEffects = false;
    std::string effectCategory;
    std::string effectFile;
    std::string effectPlace = "HEAD";
    std::string topCode;
    std::string bottomCode;
    std::string authorLine;
    bool recognizeLinks = false;
    std::string imageWidth = "0";
    std::string imageCaptions;
};

// The request the start command makes of the settings: the style sheet in style-sheet mode, else the
// text template (text type) or the image template (image and Flash types) of the library.
ConversionRequest requestFromSettings(const ConversionSettings& settings, const ProgramFolder& folder,
                                      const std::vector<std::string>& files);

// The folder every page of a run goes to.
std::string resultFolderOf(const std::string& saveFolder);

inline constexpr const char* kResultFolderName = "VelmoResult";
inline constexpr const char* kIndexPageName = "0quibvelmo.htm";

}  // namespace velmo
