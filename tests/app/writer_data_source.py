# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens a document as LibreOffice's Writer-table data source (the one a mail merge in Writer
reads) and prints each table's columns and row count as JSON. Starts its own headless
LibreOffice with the private profile given, on a pipe of its own, and ends it."""
import json
import os
import subprocess
import sys
import time

import uno


def main():
    document, profile = sys.argv[1], sys.argv[2]
    pipe = "ddexport-test-%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--headless",
         "--invisible", "--norestore", "--nologo", "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        deadline = time.monotonic() + 60
        while context is None:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                if time.monotonic() > deadline or office.poll() is not None:
                    raise
                time.sleep(0.1)
        databases = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.sdb.DatabaseContext", context)
        source = databases.createInstance()
        source.URL = "sdbc:writer:" + uno.systemPathToFileUrl(os.path.abspath(document))
        connection = source.getConnection("", "")
        tables = {}
        for name in connection.getTables().getElementNames():
            table = connection.getTables().getByName(name)
            result = connection.createStatement().executeQuery('SELECT COUNT(*) FROM "%s"' % name)
            result.next()
            tables[name] = {"columns": list(table.getColumns().getElementNames()),
                            "rows": result.getLong(1)}
        connection.close()
        print(json.dumps(tables))
        try:
            context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context).terminate()
        except Exception:
            pass  # the bridge goes as LibreOffice ends
        office.wait(timeout=30)
    finally:
        if office.poll() is None:
            office.kill()
            office.wait()


if __name__ == "__main__":
    main()
