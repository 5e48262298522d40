#pragma once
// Word, Excel and PowerPoint documents through LibreOffice, run headless with a profile of Velmo's own:
// a LibreOffice the user has open is never asked, and never blocks the work.
//
// All documents of one call go through one office session (starting LibreOffice costs far more than
// converting a small document). A document that stalls the session for longer than the time limit,
// or makes it crash, fails alone: the session is ended and a new one goes on with the next document.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "text/markup.h"

namespace velmo {

enum class OfficeExport {
    WriterPage,    // one web page, its pictures beside it, named after it
    CalcPage,      // every sheet of the workbook in one web page
    ImpressPages,  // the target is the first slide's page; the other slides' pages and pictures land beside it
    Text936,       // code page 936 text with CR LF line ends
    RichText,
    Word97,
    Word2003Xml,
};

struct OfficeDocument {
    std::string source;  // full path
    std::string target;  // full path of the result
};

struct OfficeSuiteOptions {
    std::string program = "soffice";
    // How long one document may keep the session without progress before it is given up.
    std::chrono::milliseconds timeLimit = std::chrono::minutes(5);
    // A folder for a LibreOffice profile kept from run to run (its first start costs about a second);
    // empty: a fresh profile for every call.
    std::string profileCache;
};

// The defaults, with the profile kept in $XDG_CACHE_HOME/velmo (~/.cache/velmo) and the time limit from
// VELMO_OFFICE_TIME_LIMIT (seconds) when that is set.
OfficeSuiteOptions officeSuiteOptionsFromEnvironment();

class OfficeSuite {
public:
    explicit OfficeSuite(OfficeSuiteOptions options) : options_(std::move(options)) {}

    // Called when the office begins (finished false) and ends (true) the document of that index.
    using ProgressCallback = std::function<void(std::size_t index, bool finished)>;

    // Converts every document into its target; one status per document, in order. A document the
    // office cannot open or save leaves no target behind.
    std::vector<Status> convert(const std::vector<OfficeDocument>& documents, OfficeExport format,
                                const ProgressCallback& onProgress = {});

    struct MergeOutcome {
        Status stored;              // the merged document
        std::vector<Status> parts;  // one per source: whether it went in
    };
    // Joins the documents, in order, into one document stored at target.
    MergeOutcome merge(const std::vector<std::string>& sources, std::string_view target, OfficeExport format);

private:
    OfficeSuiteOptions options_;
};

// file:// URL of an absolute path.
inline std::string fileUrl(std::string_view path) { return "file://" + percentEncoded(path); }

}  // namespace velmo
