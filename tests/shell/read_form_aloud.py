#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the live export form through AT-SPI, as a screen reader does.

Run as: read_form_aloud.py DRIVER WINWORD (under an X server and a session bus). DRIVER is the
program that shows the form and obeys "progress" and "quit" on its standard input; WINWORD is
the word processor that its export talks to. The user's side is real keys (xdotool) and what
AT-SPI reads and hears: the table name typed, the fields moved and the export started with the
keyboard alone, its progress texts and its end heard as a screen reader hears them.
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

MAIN_PAGE_NAMES = [
    'Help', 'Export table:', 'Record count', 'Export', 'Status light', 'Ready', 'Done',
    'Non-Selected fields :', 'Selected fields :', '>> Select >>', '<< Un-select <<',
    'Non-selected field up', 'Non-selected field down', 'Selected field up', 'Selected field down',
]
# Every named object of the main page by its host object name, with the accessible name it
# carries (None: its own words, not checked here).
MAIN_PAGE_OBJECTS = [
    ('pgMain', ''), ('boxTopPanel', ''), ('btnHelp', 'Help'), ('fldExportTable', 'Export table:'),
    ('txtNbrRecs', 'Record count'), ('btnExport', 'Export'), ('boxStatusLight', 'Status light'),
    ('bmpRedLight', 'Busy'), ('bmpGrayLight', 'Off'), ('bmpGreenLight', 'Ready'),
    ('btnDone', 'Done'), ('boxLists', 'Non-Selected fields :'),
    ('fldNonSelected', 'Non-Selected fields :'), ('lstNonSelected', 'Non-Selected fields :'),
    ('boxMoveButtons', ''), ('btnSelect', '>> Select >>'), ('btnUnSelect', '<< Un-select <<'),
    ('fldSelected', 'Selected fields :'), ('lstSelected', 'Selected fields :'),
    ('btmpNSUp', 'Non-selected field up'), ('btmpNSDown', 'Non-selected field down'),
    ('btmpSUp', 'Selected field up'), ('btmpSDown', 'Selected field down'),
    ('txtCursorsNote', None),
]
passed = []
failures = []


def check(condition, what):
    print(('ok   ' if condition else 'FAIL ') + what)
    (passed if condition else failures).append(what)


def tree(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from tree(child)


def find_app(pid, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def with_names(nodes):
    """The objects with their names, each name asked once: every question is a round trip to
    the form."""
    return [(n, n.name) for n in nodes]


def named(app, name, role=None, nodes=None):
    """The objects of the name (and role): from a walk of the whole tree, or from `nodes` (of
    with_names), one walk kept for many look-ups (each walk asks the form for every object
    again)."""
    return [n for n, n_name in (with_names(tree(app)) if nodes is None else nodes)
            if n_name == name and (role is None or n.getRole() == role)]


def identifier(node):
    try:
        return node.get_accessible_id()
    except Exception:
        return None


def identifies(found, name, qt_version):
    # From Qt 6.7 on, Qt's own bridge answers the identifier: the object names of the object
    # and its ancestors, joined by dots.
    if qt_version >= (6, 7):
        return found is not None and (found == name or found.endswith('.' + name))
    return found == name


def ask_properties(node, method, arguments):
    """A question of the Properties interface to node's application over the accessibility
    bus, bypassing every cache: its answer, or the error that the application gives."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress',
                                None, GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE, 5000,
                                None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    # pyatspi hides the AtspiObject fields that say where on the bus the node lives.
    owner = Atspi.Object.app.__get__(node).bus_name
    try:
        return bus.call_sync(owner, node.path, 'org.freedesktop.DBus.Properties', method,
                             GLib.Variant(*arguments), None, Gio.DBusCallFlags.NONE, 5000,
                             None).unpack()
    except GLib.Error as error:
        return error.message


def ask_all_properties(node):
    """Properties.GetAll of node's Accessible interface: an answer or an error, whichever the
    application gives."""
    answer = ask_properties(node, 'GetAll', ('(s)', ('org.a11y.atspi.Accessible',)))
    return answer if isinstance(answer, str) else 'an answer'


def ask_name(node):
    """The node's name as its application gives it now, or the error."""
    answer = ask_properties(node, 'Get', ('(ss)', ('org.a11y.atspi.Accessible', 'Name')))
    return answer if isinstance(answer, str) else answer[0]


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def wait_until(holds, seconds=10):
    """Lets AT-SPI's events come in until `holds` does or the time is up; whether it holds."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while True:
        while context.iteration(False):
            pass
        if holds() or time.time() >= deadline:
            return holds()
        time.sleep(0.02)


def press(app, name, done):
    """Presses the button through its action and waits until `done` holds: the form answers
    in its own time. Whether the button was there to press."""
    buttons = [n for n in named(app, name, pyatspi.ROLE_PUSH_BUTTON) if showing(n)]
    if not buttons:
        return False
    buttons[0].queryAction().doAction(0)
    wait_until(done)
    return True


# The list of each caption, once found: the items are read many times while the form answers.
found_lists = {}


def list_items(app, caption):
    """The items of the list of the caption, or None without one. The list is looked for by a
    walk of the whole tree (each walk asks the form for every object again) only the first time
    and once the list found is gone."""
    found = found_lists.get(caption)
    try:
        if found is None or found.name != caption:
            found = None
    except Exception:
        found = None
    if found is None:
        lists = named(app, caption, pyatspi.ROLE_LIST)
        if not lists:
            return None
        found = found_lists[caption] = lists[0]
    return [found.getChildAtIndex(i).name for i in range(found.childCount)]


def lines_of(text):
    """The lines of a text interface, read one at a time as a screen reader reads them."""
    lines, offset, count = [], 0, text.characterCount
    while offset < count:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if end <= offset:
            break
        lines.append(line.rstrip('\n'))
        offset = end
    return lines


class Listener:
    """The AT-SPI events that a screen reader acts on, as they come."""

    TYPES = ('object:state-changed:showing', 'object:text-changed:insert',
             'object:state-changed:focused')

    def __init__(self):
        self.heard = []
        # Where the focus is, as a screen reader follows it: the last object to claim it.
        self.focus = None
        pyatspi.Registry.registerEventListener(self.on_event, *self.TYPES)

    def on_event(self, event):
        try:
            source = event.source
            data = event.any_data if isinstance(event.any_data, str) else None
            self.heard.append((event.type, source.getRole(), source.name, event.detail1, data))
            if event.type.startswith('object:state-changed:focused') and event.detail1 == 1:
                self.focus = source
        except Exception as error:
            self.heard.append((event.type, None, repr(error), event.detail1, None))

    def focus_is_in(self, name, role):
        """The focus is on the object or on one of its items (a list gives the focus to its
        current item)."""
        self.wait(0)
        for node in (self.focus, self.focus.parent if self.focus is not None else None):
            if node is not None and node.name == name and node.getRole() == role:
                return True
        return False

    def tab_to(self, name, role, presses=12):
        """Presses Tab until the focus is on the object, as a user who listens to each stop."""
        for _ in range(presses):
            if self.focus_is_in(name, role):
                return True
            before = self.focus_claims()
            xdotool('key', 'Tab')
            self.wait(10, lambda: self.focus_claims() > before)
        return self.focus_is_in(name, role)

    def focus_claims(self):
        return sum(1 for kind, _, _, detail, _ in self.heard
                   if kind.startswith('object:state-changed:focused') and detail == 1)

    def wait(self, seconds, until=lambda: False):
        """Lets the events come in until `until` holds or the time is up; whether it holds."""
        return wait_until(until, seconds)

    def notifications(self):
        """The notifications that came to show, by name: what Orca speaks of them."""
        return [name for kind, role, name, detail, _ in self.heard
                if kind.startswith('object:state-changed:showing') and detail == 1
                and role == pyatspi.ROLE_NOTIFICATION]

    def inserted(self, name):
        return [data for kind, _, found, _, data in self.heard
                if kind.startswith('object:text-changed:insert') and found == name]


def eventually(read, expected, seconds=10):
    """What `read` gives once it gives `expected`, or at the end of the time: the form answers
    keys in its own time."""
    deadline = time.time() + seconds
    while True:
        got = read()
        if got == expected or time.time() >= deadline:
            return got
        time.sleep(0.05)


def xdotool(*arguments):
    """Real key presses through the X server, to the window that has the keyboard."""
    subprocess.run(['xdotool'] + list(arguments), check=True)


def start_winword(program, runtime, save):
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(runtime, 'data'))
    winword = subprocess.Popen([program, '--headless', '--save-dir', save], env=env)
    path = os.path.join(runtime, 'dde', 'WINWORD')
    deadline = time.time() + 10
    while time.time() < deadline and winword.poll() is None:
        try:
            with socket.socket(socket.AF_UNIX) as probe:
                probe.connect(path)
                return winword
        except OSError:
            time.sleep(0.05)
    sys.exit('winword does not answer on its socket')


def document_rows(path, seconds=20):
    """The cells of the saved document's table, row by row, read back by python-docx."""
    import docx
    deadline = time.time() + seconds
    while not os.path.exists(path) and time.time() < deadline:
        time.sleep(0.1)
    if not os.path.exists(path):
        return None
    tables = docx.Document(path).tables
    return [[cell.text for cell in row.cells] for row in tables[0].rows] if tables else []


def command(driver, line, done):
    """Has the driver obey `line` and waits until `done` holds on the accessibility bus."""
    driver.stdin.write(line + '\n')
    driver.stdin.flush()
    answer = driver.stdout.readline().strip()
    if answer != 'done':
        sys.exit('the driver did not obey "%s": %r' % (line, answer))
    wait_until(done)


def main():
    scratch = tempfile.TemporaryDirectory()
    runtime = os.path.join(scratch.name, 'runtime')
    save = os.path.join(scratch.name, 'saved')
    os.mkdir(runtime, 0o700)
    listener = Listener()
    winword = start_winword(sys.argv[2], runtime, save)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb',
               XDG_RUNTIME_DIR=runtime)
    driver = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, env=env)
    try:
        if driver.stdout.readline().strip() != 'ready':
            sys.exit('the driver did not start')
        app = find_app(driver.pid)
        if app is None:
            sys.exit('the form is not on the accessibility bus')
        window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid',
                                 str(driver.pid)], check=True, capture_output=True,
                                text=True).stdout.split()[0]
        xdotool('windowfocus', '--sync', window)

        nodes = list(tree(app))
        # Each object's name and identifier, asked once for the many look-ups of the page:
        # every question is a round trip to the form.
        read = [(n, n.name, identifier(n)) for n in nodes]
        for name in MAIN_PAGE_NAMES:
            check(any(showing(n) for n, n_name, _ in read if n_name == name),
                  'main page shows "%s"' % name)
        check(not any(n_name.startswith('&') or '&' in n_name for _, n_name, _ in read),
              'no name carries a hot-key mark')
        qt_version = tuple(int(part) for part in app.get_toolkit_version().split('.')[:2])
        for name, accessible_name in MAIN_PAGE_OBJECTS:
            found = [n_name for _, n_name, n_id in read if identifies(n_id, name, qt_version)]
            check(len(found) == 1, 'one object identifies itself as "%s" (got %d)'
                  % (name, len(found)))
            if found and accessible_name is not None:
                check(found[0] == accessible_name, '"%s" is named "%s" (got %r)'
                      % (name, accessible_name, found[0]))
        help_button = [n for n, _, n_id in read if identifies(n_id, 'btnHelp', qt_version)]
        if help_button:
            answer = ask_all_properties(help_button[0])
            # A later question answered: the form got past the first and lives on.
            later = ask_name(help_button[0])
            check(later == 'Help' and driver.poll() is None,
                  'the form lives on after a client asks all properties at once (%s; then the '
                  'name: %r)' % (answer, later))
        field = named(app, 'Export table:', nodes=[(n, n_name) for n, n_name, _ in read])
        check(bool(field), 'the export-table field is named by its caption')

        # The form opens with the focus in the export-table field.
        listener.wait(10, lambda: listener.focus_is_in('Export table:', pyatspi.ROLE_TEXT))
        check(listener.focus_is_in('Export table:', pyatspi.ROLE_TEXT),
              'the focus is in the export-table edit')
        xdotool('type', '--delay', '40', 'customer')
        xdotool('key', 'Tab')
        eventually(lambda: list_items(app, 'Selected fields :'), ['NAME', 'CITY', 'PHONE'])
        nodes = with_names(tree(app))
        for caption, items in (('Selected fields :', ['NAME', 'CITY', 'PHONE']),
                               ('Non-Selected fields :', [])):
            lists = named(app, caption, pyatspi.ROLE_LIST, nodes)
            check(len(lists) == 1, 'one list named "%s"' % caption)
            if lists:
                shown = [lists[0].getChildAtIndex(i).name for i in range(lists[0].childCount)]
                check(shown == items, '"%s" reads %s (got %s)' % (caption, items, shown))
        selected = named(app, 'Selected fields :', pyatspi.ROLE_LIST, nodes)
        if selected:
            current = [c.name for c in tree(selected[0])
                       if c.getState().contains(pyatspi.STATE_SELECTED)]
            check(current == ['NAME'], 'the current item of the selected list is NAME (got %s)'
                  % current)
        count = named(app, 'Record count', nodes=nodes)
        check(bool(count) and count[0].description == '3 records',
              'the record count reads "3 records" (got %r)' % (count[0].description if count else None))

        edits = [n for n, _ in nodes
                 if n.getRole() == pyatspi.ROLE_TEXT and 'Export table:' in labelled_by(n)]
        check(len(edits) == 1 and edits[0].name == 'Export table:',
              'the export-table edit is found by its label "Export table:"')

        for caption, keys in (('Export', 'Alt+X'), ('Done', 'Alt+D'), ('>> Select >>', 'Alt+S'),
                              ('<< Un-select <<', 'Alt+U'), ('Help', 'Alt+H')):
            buttons = named(app, caption, pyatspi.ROLE_PUSH_BUTTON, nodes)
            bindings = [b.queryAction().getKeyBinding(0) for b in buttons if showing(b)]
            check(bindings == [keys], 'pressing "%s" is bound to %s (got %s)'
                  % (caption, keys, bindings))
        for arrow in ('Non-selected field up', 'Non-selected field down', 'Selected field up',
                      'Selected field down'):
            check(len(named(app, arrow, pyatspi.ROLE_PUSH_BUTTON, nodes)) == 1,
                  'the arrow "%s" is a button' % arrow)
        check(press(app, 'Selected field down',
                    lambda: list_items(app, 'Selected fields :') == ['CITY', 'NAME', 'PHONE']),
              'the arrow "Selected field down" is pressed')
        check(list_items(app, 'Selected fields :') == ['CITY', 'NAME', 'PHONE'],
              'its press moved NAME down (got %s)' % list_items(app, 'Selected fields :'))
        press(app, 'Selected field up',
              lambda: list_items(app, 'Selected fields :') == ['NAME', 'CITY', 'PHONE'])
        check(list_items(app, 'Selected fields :') == ['NAME', 'CITY', 'PHONE'],
              'the up arrow moved it back (got %s)' % list_items(app, 'Selected fields :'))

        # The waits for a page ask only the objects of the first read that it shows: a walk of
        # the whole tree is hundreds of round trips to the form. The checks walk it afresh.
        export_buttons = named(app, 'Export', pyatspi.ROLE_PUSH_BUTTON, nodes)
        help_texts = [n for n, _, n_id in read if identifies(n_id, 'txtHelp', qt_version)]
        help_shown = lambda: any(showing(n) for n in help_texts)
        check(press(app, 'Help', help_shown), 'Help is pressed through its action')
        nodes = list(tree(app))
        help_text = [n for n in nodes if identifies(identifier(n), 'txtHelp', qt_version)]
        check(len(help_text) == 1, 'the help text is there')
        if help_text:
            lines = lines_of(help_text[0].queryText())
            check(len(lines) == 18, 'the help text reads line by line, 18 lines (got %d)'
                  % len(lines))
            check(bool(lines) and lines[-1].startswith('When you press the Export button, the '
                                                       'fields in the "Selected fields" list'),
                  'its last line is read to its end (got %r)' % (lines[-1] if lines else None))
        main_shown = lambda: any(showing(n) for n in export_buttons)
        check(press(app, 'Done', main_shown), 'the help page\'s Done is pressed')
        check(any(showing(n) for n in named(app, 'Export', pyatspi.ROLE_PUSH_BUTTON)),
              'the main page is back')

        # A whole export with the keyboard alone: to the selected list by Tab, NAME down a place
        # with Ctrl+Down, un-selected with Alt+U, and Alt+X.
        check(listener.tab_to('Selected fields :', pyatspi.ROLE_LIST),
              'Tab reaches the selected list')
        xdotool('key', 'ctrl+Down')
        moved = eventually(lambda: list_items(app, 'Selected fields :'), ['CITY', 'NAME', 'PHONE'])
        check(moved == ['CITY', 'NAME', 'PHONE'], 'Ctrl+Down moved NAME down (got %s)' % moved)
        xdotool('key', 'alt+u')
        lists = eventually(lambda: (list_items(app, 'Selected fields :'),
                                    list_items(app, 'Non-Selected fields :')),
                           (['CITY', 'PHONE'], ['NAME']))
        check(lists == (['CITY', 'PHONE'], ['NAME']), 'Alt+U un-selected NAME (got %s)' % (lists,))
        listener.heard.clear()
        xdotool('key', 'alt+x')
        ended = listener.wait(30, lambda: listener.notifications())
        check(ended, 'the end of the export is heard')
        check(listener.notifications() == ['Exported 3 records.'],
              'a notification says "Exported 3 records." (got %s)' % listener.notifications())
        progress_texts = listener.inserted('Progress')
        stages = ['Checking for Microsoft Word...', 'Sending data to WinWord',
                  'Creating table. This may take a minute...']
        check([t for t in progress_texts if t in stages] == stages,
              'the progress texts are heard in order (got %s)' % progress_texts)
        check([t.strip() for t in listener.inserted('Percent')][-1:] == ['100%'],
              'the gauge is heard to reach 100%% (got %s)' % listener.inserted('Percent'))
        check(listener.focus_is_in('Selected fields :', pyatspi.ROLE_LIST),
              'the focus is back in the selected list')
        rows = document_rows(os.path.join(save, 'Document1.docx'))
        check(rows == [['CITY', 'PHONE']] + [['Rome', '555-0100']] * 3,
              'the document holds CITY and PHONE of the 3 records (got %s)' % rows)

        first_gauges = [n for n, _, _ in read if n.getRole() == pyatspi.ROLE_PROGRESS_BAR]
        command(driver, 'progress',
                lambda: [n.queryValue().currentValue for n in first_gauges] == [42])
        gauges = [n for n in tree(app) if n.getRole() == pyatspi.ROLE_PROGRESS_BAR]
        check(len(gauges) == 1, 'one progress bar on the progress page')
        if gauges:
            value = gauges[0].queryValue().currentValue
            check(value == 42, 'the gauge reads 42 (got %s)' % value)
            check(gauges[0].name == 'Percent Complete', 'the gauge is named "Percent Complete"')
        progress = named(app, 'Progress')
        check(bool(progress) and progress[0].description == 'Sending data to WinWord',
              'the progress text reads "Sending data to WinWord"')
        driver.stdin.write('quit\n')
        driver.stdin.flush()
        driver.wait(10)
    finally:
        if driver.poll() is None:
            driver.kill()
        winword.terminate()
        winword.wait(30)
    print('%d passed, %d failed' % (len(passed), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
