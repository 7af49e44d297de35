// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// winword built without LibreOffice's SDK: the Writer engine is not there.
#include "winword/WriterEngine.h"

namespace winword {

bool writerEngineBuilt() {
    return false;
}

std::unique_ptr<DocumentEngine> makeWriterEngine(const WriterSettings&, std::string* error) {
    *error = "the writer engine is not available: this winword was built without "
             "LibreOffice's SDK";
    return nullptr;
}

} // namespace winword
