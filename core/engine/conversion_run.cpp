#include "engine/conversion_run.h"

#include <algorithm>
#include <filesystem>

#include "common/error.h"
#include "engine/page_encoding.h"
#include "library/library_folders.h"
#include "paths/file_ops.h"
#include "paths/folder_tree.h"
#include "paths/path_names.h"
#include "settings/decoration_settings.h"
#include "settings/settings_files.h"
#include "settings/settings_text.h"
#include "text/strings.h"
#include "text/text_files.h"
#include "text/text_lines.h"

namespace velmo {
namespace fs = std::filesystem;

ConversionRun::ConversionRun(const ConversionRequest& request, const ProgramFolder& folder, Frontend& frontend)
    : request_(request),
      folder_(folder),
      frontend_(frontend),
      files_(makeRunFiles(request.files, &renamed_)),
      result_(resultFolderOf(request.saveFolder)),
      pageWritten_(files_.size(), false) {}

Status ConversionRun::prepare() {
    frontend_.keepResponsive();
    frontend_.setStatus("正在初始化，请稍侯......", StatusTone::Working);
    if (!renamed_.empty())
        frontend_.showMessage(MessageIcon::Exclamation,
                              "以下文件的网页与前面文件的网页同名，已改名保存:\r\n" + joinStrings(renamed_, "\r\n"));

    if (request_.useEffects) {
        const std::string snippet = pathJoin(pathJoin(folder_.path("code"), trimSpaces(request_.effectCategory)),
                                             trimSpaces(request_.effectFile));
        Result<std::string> text = readTextFile(snippet, TextEncoding::DetectUtf8);
        if (!text) return text.error();
        decoration_.effectSnippet = rejoinLines(*text, "");
    }

    const std::string metaPath = folder_.path(settings_files::kMeta);
    Result<std::string> meta = readSettingsText(metaPath);
    if (!meta) return meta.error();
    const std::vector<std::string_view> metaLines = splitLines(*meta);
    if (metaLines.size() < 2) return makeError("输入超出文件尾: " + metaPath);
    decoration_.charset = effectiveCharset(std::string(trimSpaces(metaLines[0])));
    decoration_.metaKeywords = std::string(trimSpaces(metaLines[1]));
    decoration_.metaDescription = metaLines.size() > 2 ? std::string(trimSpaces(metaLines[2])) : std::string();

    ConversionSettings decorations;
    LoadDecorationSettings(folder_, decorations);
    keywords_ = buildKeywordTable(decorations.LinkKeywords, decorations.LinkTargets);

    decoration_.effectPlace = request_.effectPlace;
    decoration_.topCode = request_.topCode;
    decoration_.bottomCode = request_.bottomCode;
    decoration_.authorLine = request_.authorLine;

    captions_ = splitAll(request_.imageCaptions, kCrLf);
    const bool flash = request_.type == kTypeFlash;
    windowTitle_ = readCustomTitle(folder_, flash ? settings_files::kFlashWindowTitle : settings_files::kImageWindowTitle);
    bodyTitle_ = readCustomTitle(folder_, flash ? settings_files::kFlashBodyTitle : settings_files::kImageBodyTitle);

    frontend_.keepResponsive();
    frontend_.setStatus("初始化成功，正在转换，请稍侯......", StatusTone::Working);
    return {};
}

Status ConversionRun::runTemplateMode() {
    if (isPictureRun())
        if (Status s = copySources(true); !s) return s;
    Result<std::string> key = libraryKey(folder_);
    if (!key) return key.error();
    Result<TemplateSections> sections = readTemplateFile(request_.templatePath, *key);
    if (!sections) return sections.error();
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (Status s = convertFile(i, &*sections); !s) return s;
    if (Status s = copyCompanionFolder(); !s) return s;
    return writeIndexPage(&*sections);
}

void ConversionRun::runCssMode() {
    if (Status s = copyFileReplacing(request_.cssPath, result_ + "style.css"); !s && FileExists(request_.cssPath))
        skip(s);  // a missing style sheet is passed over without a word
    if (isPictureRun()) ignoreFailure(copySources(false));
    for (std::size_t i : cssPageOrder(files_.size())) skip(convertFile(i, nullptr));
    if (Status s = writeIndexPage(nullptr); !s) {
        indexError_ = s.error();
        skip(s);
    }
}

Status ConversionRun::convertFile(std::size_t i, const TemplateSections* t) {
    announce(i);
    Result<std::string> page = pageFor(i, t);
    if (!page) {
        // Not a failure to write: template mode goes on too. The run's end names it with the others.
        skipped_.push_back("源文件无法读取, 没有生成网页: " + page.error().message);
        return {};
    }
    if (Status s = writePage(files_[i].base + ".htm", *page); !s) return s;
    pageWritten_[i] = true;
    return {};
}

std::size_t ConversionRun::pagesMissing() const {
    return static_cast<std::size_t>(std::count(pageWritten_.begin(), pageWritten_.end(), false));
}

Result<std::string> ConversionRun::pageFor(std::size_t i, const TemplateSections* t) {
    switch (request_.type) {
        case kTypeImage: return imagePage(i, t);
        case kTypeFlash: return flashPage(i, t);
        default: return textPage(i, t);
    }
}

void ConversionRun::announce(std::size_t i) {
    frontend_.keepResponsive();
    frontend_.setStatus("正在转换 " + fileNameAsText(files_[i].path) + " ...", StatusTone::Working);
}

Status ConversionRun::writePage(const std::string& name, const std::string& page) {
    std::string bytes = encodePage(page, decoration_.charset);
    bytes += kCrLf;
    return writeFileAtomic(result_ + name, bytes);
}

Status ConversionRun::writeIndexPage(const TemplateSections* t) {
    using namespace fragments;
    const std::optional<long long> perRow = readLinksPerRow(folder_);
    if (!perRow && t) return makeError("每行链接数无效或缺失: " + folder_.path(settings_files::kLinksPerRow));
    const std::size_t linksPerRow = perRow ? static_cast<std::size_t>(*perRow) : std::max<std::size_t>(files_.size(), 1);

    RunFiles written;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!pageWritten_[i]) continue;
        const RunFile& f = files_[i];
        written.push_back(f);
        const auto title = titleOfPage_.find(f.base);
        texts.push_back(!isPictureRun() && title != titleOfPage_.end() ? title->second : f.base);
    }
    const std::string links = indexLinks(written, texts, linksPerRow);

    std::string page;
    if (t) {
        page = templatePage(decoration_, *t, kIndexHeading, kIndexHeading, links);
    } else {
        if (isPictureRun())
            page.append(kHeadOpen).append(decoration_.charset).append(kTitleOpen).append(kIndexHeading).append(kShortStyleLink);
        else
            page.append(headLines(decoration_, kIndexHeading, StyleMode::Css)).append(kHeadEnd).append(kBodyStart);
        page.append(kFrameOpen1).append(kFrameOpen2).append(kFrameOpen3).append(kTopCell);
        page.append(kHeadingCell).append(kIndexHeading).append(kBodyCell).append(links);
        page.append(kTail1).append(kTail2).append(pageFooter(decoration_));
    }
    if (Status s = writePage(kIndexPageName, page); !s) return s;
    indexWritten_ = true;
    return {};
}

Status ConversionRun::copySources(bool stopAtFirstError) {
    for (const RunFile& f : files_) {
        Status s = copyFileReplacing(f.path, result_ + f.copyName);
        if (s.ok()) continue;
        if (stopAtFirstError) return s;
        skip(s);
    }
    return {};
}

Status ConversionRun::copyCompanionFolder() {
    // A template without a companion folder has nothing to copy. A one-character name would make the
    // library folder itself the companion folder; that has none.
    const fs::path templatePath(request_.templatePath);
    const std::optional<std::string> companion =
        companionFolderOf(templatePath.parent_path().string(), templatePath.filename().string());
    if (!companion || !FolderExists(*companion)) return {};
    return copyFolderFiles(*companion, result_);
}

void ConversionRun::skip(const Status& s) {
    if (!s.ok()) skipped_.push_back(s.error().message);
}

}  // namespace velmo
