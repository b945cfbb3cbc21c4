"""A screen reader's view of the program, for tests/scripts/accessibility.sh: reads the tree
over AT-SPI (pyatspi), presses and toggles through it, and compares what the window then shows
with the headless runner's picture of the same clicks.

    a11y_client.py bus-ready                 waits until the bus launcher owns org.a11y.Bus
    a11y_client.py enable                    turns org.a11y.Status IsEnabled on
    a11y_client.py absent                    fails when an application "sortaval" is registered
    a11y_client.py drive BUILD TMP           the whole walk through the program (see drive())
"""
import json
import subprocess
import sys
import time

from gi.repository import Gio, GLib

TIMEOUT = 60.0  # seconds for any one condition; a loaded machine under the sanitizers is slow


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def session_call(name, path, iface, method, args, reply):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(name, path, iface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def bus_ready():
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        owned = session_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), "(b)")
        if owned.unpack()[0]:
            return
        time.sleep(0.05)
    fail("the bus launcher did not take org.a11y.Bus")


def enable():
    session_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                 GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                 None)


# --- reading the tree ----------------------------------------------------------------------

import pyatspi  # noqa: E402  (after Gio: the bus calls above need no registry)

events = []


def on_event(event):
    try:
        app = event.source.get_application()
        if app is not None and app.name == "sortaval":
            events.append((event.type, event.source.name))
    except Exception:  # a source already gone
        pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition):
    """condition() until it gives something true, with events handled between the tries."""
    deadline = time.monotonic() + TIMEOUT
    last_error = None
    while time.monotonic() < deadline:
        pump()
        try:
            result = condition()
            if result:
                return result
        except GLib.Error as e:  # an object that went while it was read
            last_error = e
        time.sleep(0.05)
    fail("timed out waiting for " + what + (f" ({last_error})" if last_error else ""))


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "sortaval":
            app.clear_cache()
            return app
    return None


def children(obj):
    """Its children now; one that went while they were read is left out."""
    found = [obj.getChildAtIndex(i) for i in range(obj.childCount)]
    return [c for c in found if c is not None]


def windows(app):
    return [w for w in children(app)]


def front(app):
    ws = windows(app)
    return ws[-1] if ws else None


def of_role(obj, role):
    return [c for c in children(obj) if c.getRole() == role]


def names(objs):
    return [o.name for o in objs]


def states(obj):
    return obj.getState()


def window_named(app, caption, role=pyatspi.ROLE_FRAME):
    for w in windows(app):
        if w.getRole() == role and w.name == caption:
            return w
    return None


def press(obj):
    action = obj.queryAction()
    if action.nActions < 1 or action.getName(0) != "click":
        fail(f"{obj.name!r} has no click")
    if not action.doAction(0):
        fail(f"the click of {obj.name!r} was refused")


def button(window, text):
    for b in of_role(window, pyatspi.ROLE_PUSH_BUTTON):
        if b.name == text:
            return b
    fail(f"no button {text!r} in {window.name!r}: {names(of_role(window, pyatspi.ROLE_PUSH_BUTTON))}")


# --- pictures --------------------------------------------------------------------------------

def window_shot(window, path):
    """The 640 x 480 desktop of the frame, as the X server shows it, by the frame's extents."""
    ext = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (ext.width, ext.height) != (640, 480):
        fail(f"the frame's extents are {ext.width} x {ext.height}, not 640 x 480")
    xwd = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True,
                         timeout=60).stdout
    subprocess.run(["convert", "xwd:-", "-crop", f"640x480+{ext.x}+{ext.y}", "+repage", path],
                   input=xwd, check=True, timeout=60)


def headless_shot(build, tmp, script, path):
    subprocess.run([f"{build}/sortaval-headless", "--history", f"{tmp}/headless.dat"],
                   input=(script + f"\nshot {path}\n").encode(), check=True, timeout=120)


def differing(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True,
                       timeout=60)
    return r.stderr.decode().strip()


def same_pictures(what, window, build, tmp, script):
    """The window's pixels, taken again until they are the headless runner's for script."""
    expected = f"{tmp}/expected.png"
    headless_shot(build, tmp, script, expected)
    shown = f"{tmp}/shown.png"

    def equal():
        window_shot(window, shown)
        return differing(shown, expected) == "0"

    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if equal():
            return
        time.sleep(0.2)
    fail(f"{what}: the window differs from the runner's picture in {differing(shown, expected)} "
         f"pixels ({shown}, {expected})")


# --- the walk --------------------------------------------------------------------------------

START_BUTTONS = ["Frequency Analyses", "Regression Analyses", "Conjunction Analyses",
                 "'OVERDUE' Chart", "Frequency Chart", "Patterns", "Skipping Habit Table",
                 "Archives and Trend Analyses", "Enter New or Change Old Data", "Random Generator",
                 "Exit Program"]
HELP_ITEMS = ["Frequency Analyzer Help", "Regression Analyzer Help", "Conjunction Analyzer Help",
              "'OVERDUE' Chart Help", "Frequency Chart Help", "'Patterns' Help",
              "Skipping Habit Table Help", "Archives and Trend Graph Help",
              "Enter New or Change Old Data Help", "Random Generator Help"]
ENTERED = [3, 11, 17, 26, 35, 44]
PERIODS = ["past_2_years", "past_year", "past_6_months", "past_3_months", "past_6_weeks"]


def check_start_screen(app):
    start = wait_for("the start screen's frame", lambda: window_named(find_app(), "Sortaval"))
    got = names(of_role(start, pyatspi.ROLE_PUSH_BUTTON))
    if got != START_BUTTONS:
        fail(f"start screen buttons {got}")
    bars = of_role(start, pyatspi.ROLE_MENU_BAR)
    if len(bars) != 1:
        fail("the start screen has no menu bar")
    menus = {m.name: names(children(m)) for m in of_role(bars[0], pyatspi.ROLE_MENU)}
    # The items of today; a menu may hold more.
    if (list(menus) != ["About", "Help"] or "About Sortaval" not in menus["About"]
            or [i for i in menus["Help"] if i in HELP_ITEMS] != HELP_ITEMS):
        fail(f"start screen menus {menus}")
    for b in of_role(start, pyatspi.ROLE_PUSH_BUTTON):
        s = states(b)
        if not (s.contains(pyatspi.STATE_ENABLED) and s.contains(pyatspi.STATE_FOCUSABLE)):
            fail(f"{b.name!r} is not enabled and focusable")
        action = b.queryAction()
        if action.nActions != 1 or action.getName(0) != "click" or action.getDescription(0) != "Presses it":
            fail(f"{b.name!r} has the actions {[(action.getName(i), action.getDescription(i)) for i in range(action.nActions)]}")
    return start


def report_figures(build, tmp):
    out = subprocess.run([f"{build}/sortaval-data", "report", f"{tmp}/headless.dat",
                          "--format", "json"], check=True, capture_output=True, timeout=120)
    # The figures as the report writes them, which the screens write alike.
    return json.loads(out.stdout, parse_float=str)


def check_regression(app, start, build, tmp):
    events.clear()
    press(button(start, "Regression Analyses"))
    screen = wait_for("the regression screen", lambda: window_named(find_app(), "Regression Analyzer"))
    got = names(of_role(screen, pyatspi.ROLE_PUSH_BUTTON))
    if got != ["Number DOWN", "Number UP", "Exit"]:
        fail(f"regression screen buttons {got}")
    wait_for("a children-changed event", lambda: any(t.startswith("object:children-changed")
                                                     for t, _ in events))
    same_pictures("the regression screen opened through AT-SPI", screen, build, tmp,
                  'button "Regression Analyses"')
    # The chart says the figures the screen draws for the tested number, 1 at first.
    chart = of_role(screen, pyatspi.ROLE_CHART)
    if len(chart) != 1:
        fail("the regression screen has no chart")
    text = chart[0].description
    one = report_figures(build, tmp)["numbers"][0]
    for period in PERIODS:
        factor = one[f"factor_{period}"]
        correlation = one[f"correlation_{period}"] or "--.---"
        if f"Reg.Factor= {factor}," not in text or f"Cor= {correlation} " not in text:
            fail(f"the chart's description lacks {factor} and {correlation} of {period}: {text}")
    if "Tested Number: 1," not in text:
        fail(f"the chart's description names no tested number: {text}")
    # Number UP through AT-SPI: the chart speaks of number 2, and focus follows the keyboard.
    up = button(screen, "Number UP")
    events.clear()
    press(up)
    wait_for("the chart of number 2", lambda: "Tested Number: 2," in
             of_role(window_named(find_app(), "Regression Analyzer"), pyatspi.ROLE_CHART)[0].description)
    # Nothing moved: a magnifier that follows bounds hears of no change. Number DOWN back to 1,
    # heard after every event of Number UP's pass, is the sign that all of them are in.
    press(button(window_named(find_app(), "Regression Analyzer"), "Number DOWN"))
    wait_for("the chart of number 1 again", lambda: "Tested Number: 1," in
             of_role(window_named(find_app(), "Regression Analyzer"), pyatspi.ROLE_CHART)[0].description)
    moved = [name for t, name in events if t.startswith("object:bounds-changed")]
    if moved:
        fail(f"the number buttons moved nothing, but bounds changed for {moved[:5]}")
    exit_button = button(window_named(find_app(), "Regression Analyzer"), "Exit")
    exit_button.queryComponent().grabFocus()
    wait_for("the focus on Exit", lambda: states(button(window_named(find_app(), "Regression Analyzer"),
                                                        "Exit")).contains(pyatspi.STATE_FOCUSED))
    press(button(window_named(find_app(), "Regression Analyzer"), "Exit"))
    wait_for("the regression screen to close",
             lambda: window_named(find_app(), "Regression Analyzer") is None)


def check_frequency(start, build, tmp):
    press(button(start, "Frequency Analyses"))
    screen = wait_for("the frequency screen", lambda: window_named(find_app(), "Frequency Analyzer"))
    chart = of_role(screen, pyatspi.ROLE_CHART)
    if not chart or chart[0].name != "Frequency of each number, past 2 years":
        fail(f"the frequency chart is {names(chart)}")
    counts = ", ".join(f"{f['number']}: {f['past_2_years']}"
                       for f in report_figures(build, tmp)["numbers"])
    if counts not in chart[0].description:
        fail(f"the frequency chart's description lacks the counts {counts}: {chart[0].description}")
    press(button(screen, "Exit"))
    wait_for("the frequency screen to close",
             lambda: window_named(find_app(), "Frequency Analyzer") is None)


def check_about(app):
    start = window_named(find_app(), "Sortaval")
    bar = of_role(start, pyatspi.ROLE_MENU_BAR)[0]
    about = [m for m in of_role(bar, pyatspi.ROLE_MENU) if m.name == "About"][0]
    press(next(i for i in children(about) if i.name == "About Sortaval"))
    box = wait_for("the About box", lambda: next(
        (w for w in windows(find_app()) if w.getRole() == pyatspi.ROLE_DIALOG), None))
    labels = " ".join(names(of_role(box, pyatspi.ROLE_LABEL)))
    if "Sortaval" not in labels and "Sortaval" not in box.name:
        fail(f"the About box says nothing of Sortaval: {box.name!r} {labels!r}")
    if not states(box).contains(pyatspi.STATE_MODAL):
        fail("the About box is not modal")
    press(button(box, "OK"))
    wait_for("the About box to close", lambda: not any(
        w.getRole() == pyatspi.ROLE_DIALOG for w in windows(find_app())))


def check_entry(app, build, tmp):
    start = window_named(find_app(), "Sortaval")
    press(button(start, "Enter New or Change Old Data"))
    date = wait_for("the entry date screen", lambda: window_named(
        find_app(), "Enter New or Change Old Data - Select Date"))
    calendar = of_role(date, pyatspi.ROLE_CHART)
    if not calendar or "Numbers:" not in calendar[0].description:
        fail("the date screen's calendar says nothing")
    # A new draw, after the latest: its slots are empty.
    press(button(date, "1 Draw Ahead"))
    wait_for("the new draw's row", lambda: "a new draw" in of_role(window_named(
        find_app(), "Enter New or Change Old Data - Select Date"), pyatspi.ROLE_CHART)[0].description)
    press(button(window_named(find_app(), "Enter New or Change Old Data - Select Date"),
                 "Enter/Change Data"))
    entry = wait_for("the entry screen", lambda: window_named(find_app(), "Enter New Data"))
    numbers = of_role(entry, pyatspi.ROLE_TOGGLE_BUTTON)
    if names(numbers) != [str(n) for n in range(1, 45)]:
        fail(f"the entry screen's numbers are {names(numbers)}")
    events.clear()
    for n in ENTERED:
        cell = of_role(window_named(find_app(), "Enter New Data"), pyatspi.ROLE_TOGGLE_BUTTON)[n - 1]
        press(cell)
        wait_for(f"number {n} checked", lambda n=n: states(of_role(
            window_named(find_app(), "Enter New Data"),
            pyatspi.ROLE_TOGGLE_BUTTON)[n - 1]).contains(pyatspi.STATE_CHECKED))
    checked = [c.name for c in of_role(window_named(find_app(), "Enter New Data"),
                                       pyatspi.ROLE_TOGGLE_BUTTON)
               if states(c).contains(pyatspi.STATE_CHECKED)]
    if checked != [str(n) for n in ENTERED]:
        fail(f"checked numbers {checked}")
    wait_for("a state-changed:checked event",
             lambda: any(t.startswith("object:state-changed:checked") for t, _ in events))
    # The screen shows them as six clicks on their cells show them, at the cells' middles
    # that their extents give.
    window = window_named(find_app(), "Enter New Data")
    origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    clicks = []
    for n in ENTERED:
        ext = of_role(window, pyatspi.ROLE_TOGGLE_BUTTON)[n - 1].queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        clicks.append(f"click {ext.x - origin.x + ext.width // 2} "
                      f"{ext.y - origin.y + ext.height // 2}")
    same_pictures("the entry screen toggled through AT-SPI", window_named(find_app(), "Enter New Data"),
                  build, tmp, "\n".join(['button "Enter New or Change Old Data"',
                                         'button "1 Draw Ahead"',
                                         'button "Enter/Change Data"'] + clicks))
    labels = " ".join(names(of_role(window_named(find_app(), "Enter New Data"), pyatspi.ROLE_LABEL)))
    if "Numbers: 3 11 17 26 35 44. Data is VALID and CAN be Saved" not in labels:
        fail(f"the entry screen's slots read {labels!r}")
    press(button(window_named(find_app(), "Enter New Data"), "Exit without Saving"))
    date = wait_for("the date screen again", lambda: window_named(
        find_app(), "Enter New or Change Old Data - Select Date") if window_named(
        find_app(), "Enter New Data") is None else None)
    press(button(date, "Exit"))
    wait_for("the start screen alone", lambda: len(windows(find_app())) == 1)


def drive(build, tmp):
    pyatspi.Registry.registerEventListener(on_event, "object:children-changed",
                                           "object:state-changed", "object:bounds-changed")
    app = wait_for("the program on the accessibility bus", find_app)
    start = check_start_screen(app)
    check_regression(app, start, build, tmp)
    check_frequency(window_named(find_app(), "Sortaval"), build, tmp)
    check_about(app)
    check_entry(app, build, tmp)
    press(button(window_named(find_app(), "Sortaval"), "Exit Program"))


def absent():
    pump()
    if find_app() is not None:
        fail("the program registered with the accessibility bus")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "bus-ready":
        bus_ready()
    elif command == "enable":
        enable()
    elif command == "absent":
        absent()
    elif command == "drive":
        drive(sys.argv[2], sys.argv[3])
    else:
        fail("unknown command " + command)
