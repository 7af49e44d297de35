#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How LibreOffice Writer's time for one table of N records grows with N, without winword or
# ddexport in between: a Writer document holds the records (five fields, as bench_writer's
# table), made into one table with the header row repeated, stored as .docx and then as .odt.
# The LibreOffice is the one whose python3-uno runs this script (a client and an office of
# different versions do not speak); to compare two, run one of these for each at the same time,
# so that their figures are of one run. Each one's times are also printed as ratios of its
# first size's.
#
#   bench/writer/table-growth.py [--route ROUTE] [--formats F,...] [--limit S] SIZES
#       SIZES: 10000,20000,50000. --formats: the stores, in this order (default docx,odt:
#       the second finds the layout that the first made). --limit: a step still running after
#       S seconds (default 1800) ends the run, printed as "> limit".
#   Routes (the ways into one Writer table that were measured):
#       convert  the Writer engine's: the text at the cursor, then Convert Text to Table with
#                the document's controllers locked (default)
#       noview   a document without a view (no layout), the table made by the API and filled
#                with one setDataArray
#       blocks   the table made by the API in a document with its layout running, rows
#                appended and filled 1,000 at a time
#       html, htmlnoview  the table as an HTML page inserted at the cursor
#                (insertDocumentFromURL), into a document with a view or without one
# Not a test: it asserts nothing.
import argparse
import html
import os
import subprocess
import sys
import tempfile
import threading
import time

import uno  # first: it puts its office's program folder, where pyuno is, on the path
import pyuno
from com.sun.star.beans import PropertyValue

BLOCK = 1000
HEADER = ("ID", "FIRST", "LAST", "CITY", "BALANCE")


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def record(n):
    first = ("Anna", "Bernd", "Clara", "Dieter", "Eva", "Frank", "Greta")[n % 7]
    last = ("Meier", "Schulz", "Huber", "Wagner", "Becker")[(n // 3) % 5]
    city = ("Berlin", "Hamburg", "Köln", "München", "Leipzig", "Dresden")[(n // 7) % 6]
    cents = (n * 7919) % 1000000
    return (str(n + 1), first, last, city, "%d.%02d" % (cents // 100, cents % 100))


class Office:
    """One LibreOffice started with a private profile and pipe, and ended with the run."""

    def __init__(self, soffice, folder):
        self.pipe = "table-growth-%d-%d" % (os.getpid(), id(self))
        argv = [soffice, "--headless", "--norestore", "--nologo", "--nodefault",
                "--nolockcheck", "-env:UserInstallation=" + uno.systemPathToFileUrl(folder),
                "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe]
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        start = lambda: subprocess.Popen(argv, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        self.process = start()
        deadline = time.monotonic() + 120
        while True:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                status = self.process.poll()
                if status == 81:  # a new profile's first start asks to be started again
                    self.process = start()
                elif status is not None or time.monotonic() > deadline:
                    self.process.kill()
                    raise RuntimeError("%s did not start (%s)" % (soffice, status))
                time.sleep(0.2)
        self.manager = self.context.ServiceManager
        self.desktop = self.create("com.sun.star.frame.Desktop")
        self.dispatcher = self.create("com.sun.star.frame.DispatchHelper")

    def create(self, name):
        return self.manager.createInstanceWithContext(name, self.context)

    def version(self):
        settings = self.create("com.sun.star.configuration.ConfigurationProvider")
        product = settings.createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationAccess",
            (prop("nodepath", "/org.openoffice.Setup/Product"),))
        return product.getByName("ooSetupVersionAboutBox")

    def end(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def hidden_document(office):
    document = office.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                   (prop("Hidden", True),))
    document.getUndoManager().lock()
    return document


def repeat_header(table):
    table.RepeatHeadline = True
    table.HeaderRowCount = 1


def by_conversion(office, records):
    document = hidden_document(office)
    body = document.getText()
    cursor = body.createTextCursor()
    lines = ["\t".join(HEADER)] + ["\t".join(record(i)) for i in range(records)]
    for at in range(0, len(lines), BLOCK):
        last = at + BLOCK >= len(lines)
        body.insertString(cursor, "\r".join(lines[at:at + BLOCK]) + ("" if last else "\r"),
                          False)
    document.lockControllers()
    controller = document.getCurrentController()
    view = controller.getViewCursor()
    view.gotoStart(False)
    view.gotoEnd(True)
    office.dispatcher.executeDispatch(controller.getFrame(), ".uno:ConvertTextToTable", "", 0,
                                      (prop("Delimiter", "\t"),))
    repeat_header(view.TextTable)
    document.unlockControllers()
    return document


def without_view(office, records):
    document = office.create("com.sun.star.text.TextDocument")
    document.initNew()
    table = document.createInstance("com.sun.star.text.TextTable")
    table.initialize(records + 1, len(HEADER))
    body = document.getText()
    body.insertTextContent(body.getEnd(), table, False)
    repeat_header(table)
    rows = (HEADER,) + tuple(record(i) for i in range(records))
    table.getCellRangeByName("A1:E%d" % len(rows)).setDataArray(rows)
    return document


def in_blocks(office, records):
    document = hidden_document(office)
    rows = (HEADER,) + tuple(record(i) for i in range(records))
    table = document.createInstance("com.sun.star.text.TextTable")
    done = min(BLOCK, len(rows))
    table.initialize(done, len(HEADER))
    body = document.getText()
    body.insertTextContent(body.getEnd(), table, False)
    repeat_header(table)
    table.getCellRangeByName("A1:E%d" % done).setDataArray(rows[:done])
    while done < len(rows):
        count = min(BLOCK, len(rows) - done)
        table.getRows().insertByIndex(done, count)
        table.getCellRangeByName("A%d:E%d" % (done + 1, done + count)).setDataArray(
            rows[done:done + count])
        done += count
    return document


def html_table(records):
    cells = lambda row, tag: "".join("<%s>%s</%s>" % (tag, html.escape(v), tag) for v in row)
    return ("<html><body><table><thead><tr>%s</tr></thead><tbody>%s</tbody></table></body></html>"
            % (cells(HEADER, "th"), "".join("<tr>%s</tr>\n" % cells(record(i), "td")
                                            for i in range(records))))


def as_html(document, records):
    with tempfile.NamedTemporaryFile("w", suffix=".html", encoding="utf-8") as page:
        page.write(html_table(records))
        page.flush()
        cursor = document.getText().createTextCursor()
        cursor.insertDocumentFromURL(uno.systemPathToFileUrl(page.name), ())
    repeat_header(document.getTextTables().getByIndex(0))
    return document


def from_html(office, records):
    return as_html(hidden_document(office), records)


def from_html_without_view(office, records):
    document = office.create("com.sun.star.text.TextDocument")
    document.initNew()
    return as_html(document, records)


ROUTES = {"convert": by_conversion, "noview": without_view, "blocks": in_blocks,
          "html": from_html, "htmlnoview": from_html_without_view}


FILTERS = {"docx": "MS Word 2007 XML", "odt": "writer8"}


def store(document, path, format_name):
    document.storeToURL(uno.systemPathToFileUrl(path),
                        (prop("FilterName", FILTERS[format_name]), prop("Overwrite", True)))


def measure(office, route, formats, limit, records, folder, results):
    """The steps of one size into results; False when one ran past the limit."""
    expired = threading.Event()

    def end_office():
        expired.set()
        office.process.kill()

    try:
        for name in ("table",) + formats:
            results[name] = None
            # A step past the limit ends with its LibreOffice, and so does the run.
            watchdog = threading.Timer(limit, end_office)
            watchdog.start()
            start = time.monotonic()
            try:
                if name == "table":
                    document = ROUTES[route](office, records)
                else:
                    store(document, os.path.join(folder, "t." + name), name)
            finally:
                watchdog.cancel()
            results[name] = time.monotonic() - start
        results["rows"] = document.getTextTables().getByIndex(0).getRows().getCount()
        document.close(True)
        return True
    except Exception:
        if not expired.is_set():
            raise
        return False


def run(soffice, sizes, route, formats, limit, out):
    """One LibreOffice's figures: {size: {step: seconds}}, a step ended at the limit as None."""
    figures = {}
    with tempfile.TemporaryDirectory() as folder:
        office = Office(soffice, os.path.join(folder, "profile"))
        try:
            figures["version"] = "LibreOffice " + office.version()
            for records in sizes:
                if not measure(office, route, formats, limit, records, folder,
                               figures.setdefault(records, {})):
                    break
                print("%s %d: %s" % (figures["version"], records, figures[records]), file=out,
                      flush=True)
        finally:
            office.end()
    return figures


def show(value):
    return "%.1f" % value if value is not None else "> limit"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--route", choices=sorted(ROUTES), default="convert")
    parser.add_argument("--limit", type=float, default=1800)
    parser.add_argument("--formats", default="docx,odt", type=lambda text: tuple(
        name for name in text.split(",") if name in FILTERS or parser.error("format: " + name)))
    parser.add_argument("sizes")
    options = parser.parse_args()
    sizes = [int(size) for size in options.sizes.split(",")]
    soffice = os.path.join(os.path.dirname(pyuno.__file__), "soffice.bin")
    office = run(soffice, sizes, options.route, options.formats, options.limit, sys.stderr)
    print("%s, route %s, limit %.0f s" % (office["version"], options.route, options.limit))
    print("%8s %6s %9s %9s %9s   %s" % ("records", "rows", "table s", "docx s", "odt s",
                                       "each as a ratio of the first size's"))
    base = office.get(sizes[0], {})
    for records in sizes:
        results = office.get(records, {})
        ratios = " ".join(
            "%s %s" % (name, "%.1f" % (results[name] / base[name])
                       if results.get(name) is not None and base.get(name) else "-")
            for name in ("table", "docx", "odt"))
        print("%8d %6s %9s %9s %9s   %s" % (
            records, results.get("rows", "-"),
            *(show(results[name]) if name in results else "-" for name in ("table", "docx", "odt")),
            ratios))


if __name__ == "__main__":
    main()
