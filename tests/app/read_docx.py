# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a .docx (a path, or - for standard input) with python-docx and prints what the tests
check as JSON: properties, the first table's style, widths and cells, the page."""
import io
import json
import sys

import docx

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
EMU_PER_TWIP = 635


def twips(length):
    return None if length is None else int(round(length / EMU_PER_TWIP))


def main():
    source = sys.argv[1]
    data = sys.stdin.buffer.read() if source == "-" else open(source, "rb").read()
    document = docx.Document(io.BytesIO(data))
    table = document.tables[0]
    section = document.sections[0]
    style = table.style
    heading_bold = False
    if style is not None:
        for conditional in style.element.findall(W + "tblStylePr"):
            properties = conditional.find(W + "rPr")
            if conditional.get(W + "type") == "firstRow" and properties is not None:
                heading_bold = properties.find(W + "b") is not None
    look = table._tbl.tblPr.find(W + "tblLook")
    first_row = table.rows[0]
    core = document.core_properties
    print(json.dumps({
        "title": core.title,
        "author": core.author,
        "lastModifiedBy": core.last_modified_by,
        "created": core.created.isoformat() if core.created else None,
        "modified": core.modified.isoformat() if core.modified else None,
        "tableCount": len(document.tables),
        "style": style.name if style is not None else None,
        "headingBold": heading_bold,
        "firstRowLook": look is not None and look.get(W + "firstRow") == "1",
        "headingRepeats": first_row._tr.trPr is not None
        and first_row._tr.trPr.find(W + "tblHeader") is not None,
        "columnWidths": [twips(column.width) for column in table.columns],
        "cellWidths": [[twips(cell.width) for cell in row.cells] for row in table.rows],
        "rows": [[cell.text for cell in row.cells] for row in table.rows],
        "pageWidth": twips(section.page_width),
        "pageHeight": twips(section.page_height),
        "textWidth": twips(section.page_width - section.left_margin - section.right_margin),
        "landscape": section.orientation == docx.enum.section.WD_ORIENT.LANDSCAPE,
    }))


if __name__ == "__main__":
    main()
