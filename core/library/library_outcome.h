#pragma once

#include <string>
#include <string_view>

#include "frontend.h"
#include "library/library_texts.h"

namespace velmo {

// How a library action ended. Failures and refusals have already been shown through the front end.
enum class LibraryOutcome {
    Done,       // the library changed
    Unchanged,  // nothing to do: blank content, or a new name equal to the old one
    Declined,   // the user answered No to a question
    Failed,     // refused or failed; nothing of the library was lost
};

// Shows a refusal of bad input (a name that cannot be used, an item that does not exist); returns Failed.
inline LibraryOutcome refuseInput(Frontend& frontend, std::string_view message) {
    frontend.showMessage(MessageIcon::Critical, message);
    return LibraryOutcome::Failed;
}

// Shows a failure of the file system after the system's lead-in; returns Failed.
inline LibraryOutcome reportLibraryFailure(Frontend& frontend, std::string_view description) {
    frontend.showMessage(MessageIcon::Critical, std::string(library_texts::kFailureLeadIn) + std::string(description));
    return LibraryOutcome::Failed;
}

}  // namespace velmo
