#!/usr/bin/python3
"""Reads a running program's windows through AT-SPI, as a screen reader does.

    atspi-dialogs.py PID [BUTTON]

Waits (20 s at most) for the program with process id PID to show a window on
the accessibility bus, and prints each of its windows as JSON: every object
with its role, name, description and whether it can take the focus. With
BUTTON, first presses the button of that name through its AT-SPI action, as
a screen reader's user does, and waits for the window it opens. Exit code 0;
1 with a line on standard error when the program or the window does not
come.
"""
import json
import sys
import time

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def tree(node, depth=0):
    states = node.getState()
    entry = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "children": [],
    }
    if depth < 30:
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                entry["children"].append(tree(child, depth + 1))
    return entry


def find(node, predicate):
    if predicate(node):
        return node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            found = find(child, predicate)
            if found is not None:
                return found
    return None


def windows(pid):
    app = application(pid)
    if app is None:
        return None, []
    return app, [app.getChildAtIndex(i) for i in range(app.childCount) if app.getChildAtIndex(i) is not None]


def wait_for(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.2)
    return None


def main():
    pid = int(sys.argv[1])
    button = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    # A window is there once its buttons are: the tree is filled in as the
    # dialog is laid out.
    shown = wait_for(lambda: [w for w in windows(pid)[1]
                              if find(w, lambda n: n.getRoleName() == "push button") is not None])
    if not shown:
        print("no window of process %d on the accessibility bus" % pid, file=sys.stderr)
        return 1
    before = len(shown)
    if button is not None:
        target = find(shown[0], lambda n: n.getRoleName() == "push button" and n.name == button)
        if target is None:
            print("no button named %r" % button, file=sys.stderr)
            return 1
        action = target.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = next((i for i, n in enumerate(names) if n in ("Press", "press", "click")), 0)
        action.doAction(index)
        # The dialog it opens is modal: its own event loop runs, and the
        # window comes as a second one.
        if not wait_for(lambda: len(windows(pid)[1]) > before):
            print("pressing %r opened no window" % button, file=sys.stderr)
            return 1
        time.sleep(0.5)
    _, shown = windows(pid)
    print(json.dumps([tree(w) for w in shown], ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
