#include "engine/conversion_request.h"

#include "paths/path_names.h"
#include "text/strings.h"

namespace velmo {

ConversionRequest requestFromSettings(const ConversionSettings& s, const ProgramFolder& folder,
                                      const std::vector<std::string>& files) {
    ConversionRequest r;
    r.type = s.ConverType;
    if (s.UseCss == 1) {
        r.cssPath = s.CssFile;
    } else if (s.ConverType == kTypeText) {
        r.templatePath = pathJoin(folder.path("template/Text"), s.TextTemplate);
    } else {
        r.templatePath = pathJoin(folder.path("template/Image"), s.ImageTemplate);
    }
    r.saveFolder = s.SavePath;
    r.files = files;
    r.useEffects = s.UseEffects == 1;
    r.effectCategory = s.EffectCategory;
    r.effectFile = s.EffectFile;
    r.effectPlace = s.EffectPlace;
    r.topCode = s.TopCode;
    r.bottomCode = s.BottomCode;
    r.authorLine = s.AuthorLine;
    r.recognizeLinks = s.RecognizeLinks;
    r.imageWidth = s.ImageWidth;
    r.imageCaptions = s.ImageCaptions;
    return r;
}

std::string resultFolderOf(const std::string& saveFolder) {
    // Plain concatenation: a save folder typed without its trailing separator gives a sibling folder
    // named after it, as the main window has always done.
    return saveFolder + kResultFolderName + "/";
}

}  // namespace velmo
