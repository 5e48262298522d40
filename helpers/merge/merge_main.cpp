// The document mergers quibjf and quibjfxp: both drive the same office suite.
#include "document_merger.h"

int main() { return velmo::runDocumentMerger(); }
