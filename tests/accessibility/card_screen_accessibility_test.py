#!/usr/bin/python3
"""Drives the running application from outside, through the desktop
accessibility bus, the way a screen reader or an automation tool does: it opens
the card screen from the start menu, presses keypad keys by their accessible
names and reads back what the fields and the message line say.

It brings up its own X server, session bus and accessibility bus, so it needs
no desktop. Exit status: 0 passed, 1 failed, 77 skipped (tools missing).

Usage: card_screen_accessibility_test.py --app PATH --resources DIR --work-dir DIR
SCREENSHOT_DIR, when set, receives a PNG of the screen at each checked state.
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import warnings
import zlib

SKIP = 77
PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
PACKAGES = "xvfb dbus at-spi2-core python3-gi python3-pyatspi"

# Generous for a debug build on a busy two-core machine; each wait ends as soon
# as its condition holds.
START_TIMEOUT = 30.0
STEP_TIMEOUT = 15.0
POLL_INTERVAL = 0.05

BIN_INSTRUCTION = "*Enter first 6 to 8 digits of credit card and tap on search"
VALIDATE_INSTRUCTION = "*Enter your full card number and tap to validate your card."
MINIMUM_MESSAGE = "Please enter first 6 to 8 digits of your credit card"
VISA_MESSAGE = "The entered card is valid. It's issued by Visa"
INVALID_MESSAGE = "Entered card details are invalid."

# Keypad key for each character typed: (accessible name, outlet name).
KEYS = {
    "1": ("1", "btnOneCalc"), "2": ("2", "btnTwoCalc"), "3": ("3", "btnThreeCalc"),
    "4": ("4", "btnFourCalc"), "5": ("5", "btnFiveCalc"), "6": ("6", "btnSixCalc"),
    "7": ("7", "btnSevenCalc"), "8": ("8", "btnEightCalc"), "9": ("9", "btnNineCalc"),
    "0": ("0", "btnZeroCalc"), "Z": ("Double zero", "btnExtraZeroCalc"), ".": ("Dot", "btnDotCalc"),
}


class Failure(Exception):
    pass


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def prctl(option, value):
    ctypes.CDLL(None, use_errno=True).prctl(option, value, 0, 0, 0)


def die_with_parent(number=signal.SIGKILL):
    """For a child: a killed test must not leave its servers behind."""
    return lambda: prctl(PR_SET_PDEATHSIG, number)


def read_line_from(fd, timeout, what, process):
    """Reads one line a starting server writes to a pipe once it is ready."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise Failure(f"{what} did not report ready within {timeout:.0f} s")
        if process.poll() is not None:
            raise Failure(f"{what} exited with status {process.returncode} before it was ready")
        ready, _, _ = select.select([fd], [], [], min(remaining, 0.2))
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk and process.poll() is not None:
                raise Failure(f"{what} exited with status {process.returncode} before it was ready")
            data += chunk
    return data.split(b"\n", 1)[0].decode().strip()


def wait_for_x_clients(display, process):
    """Waits until a client can open the display, as the application will."""
    try:
        xcb = ctypes.CDLL("libxcb.so.1")
    except OSError:
        return  # the application's own start will tell
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    deadline = time.monotonic() + START_TIMEOUT
    while True:
        connection = xcb.xcb_connect(display.encode(), None)
        error = xcb.xcb_connection_has_error(connection)
        xcb.xcb_disconnect(connection)
        if error == 0:
            return
        log(f"X server on {display} turned a client away (xcb error {error}); trying again")
        if process.poll() is not None:
            raise Failure(f"Xvfb exited with status {process.returncode}")
        if time.monotonic() > deadline:
            raise Failure(f"no client could connect to the X server on {display} (xcb error {error})")
        time.sleep(0.1)


class Desktop:
    """A private X server, session bus and accessibility bus, and the
    application started on them. Everything it starts is ended by close()."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.window_rect = None  # (x, y, width, height) once known, for screenshots
        self.processes = []  # (name, Popen), in start order
        self.env = dict(os.environ)
        self.app = None
        self.x_server = None
        self.app_log = os.path.join(scratch, "app.log")
        self.framebuffer_dir = os.path.join(scratch, "framebuffer")

    def spawn(self, name, argv, env=None, pass_fds=(), log_name=None, death_signal=signal.SIGKILL):
        out = open(os.path.join(self.scratch, log_name or f"{name}.log"), "wb")
        try:
            process = subprocess.Popen(argv, env=env or self.env, pass_fds=pass_fds, stdin=subprocess.DEVNULL,
                                       stdout=out, stderr=subprocess.STDOUT, preexec_fn=die_with_parent(death_signal))
        finally:
            out.close()
        self.processes.append((name, process))
        return process

    def start_x_server(self):
        os.makedirs(self.framebuffer_dir)
        # Away from the displays people and other tools usually take; a taken
        # number makes Xvfb stop at once, and the next one is tried. Without
        # -noreset the server resets whenever its last client leaves (the bus
        # launcher only visits), and a client arriving then is turned away.
        first = 120 + os.getpid() % 400
        for display in range(first, first + 20):
            read_fd, write_fd = os.pipe()
            try:
                process = self.spawn("Xvfb", ["Xvfb", f":{display}", "-displayfd", str(write_fd),
                                              "-screen", "0", "480x900x24", "-nolisten", "tcp", "-noreset",
                                              "-fbdir", self.framebuffer_dir],
                                     pass_fds=(write_fd,), log_name=f"Xvfb-{display}.log")
                os.close(write_fd)
                write_fd = -1
                try:
                    read_line_from(read_fd, START_TIMEOUT, "Xvfb", process)
                except Failure:
                    if process.poll() is None:
                        raise
                    continue
            finally:
                os.close(read_fd)
                if write_fd >= 0:
                    os.close(write_fd)
            self.env["DISPLAY"] = f":{display}"
            self.x_server = process
            wait_for_x_clients(f":{display}", process)
            log(f"X server on :{display}")
            return
        raise Failure(f"Xvfb could not start on any display from :{first} to :{first + 19}")

    def start_session_bus(self):
        read_fd, write_fd = os.pipe()
        try:
            process = self.spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork",
                                                 f"--print-address={write_fd}"], pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = -1
            address = read_line_from(read_fd, START_TIMEOUT, "the session bus (dbus-daemon)", process)
        finally:
            os.close(read_fd)
            if write_fd >= 0:
                os.close(write_fd)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        log("session bus up")

    def start_accessibility_bus(self, launcher):
        # Told to end rather than killed, the launcher ends the bus it started.
        process = self.spawn("at-spi-bus-launcher", [launcher, "--launch-immediately"],
                             death_signal=signal.SIGTERM)
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            if process.poll() is not None:
                raise Failure(f"at-spi-bus-launcher exited with status {process.returncode}")
            query = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                   env=self.env, capture_output=True, timeout=START_TIMEOUT)
            if query.returncode == 0 and b"string" in query.stdout:
                break
            if time.monotonic() > deadline:
                raise Failure("the accessibility bus did not answer on the session bus within "
                              f"{START_TIMEOUT:.0f} s: {query.stderr.decode().strip()}")
            time.sleep(0.1)
        log("accessibility bus up")

    def start_application(self, executable, resources, data_dir):
        env = dict(self.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "TARVOLEN_DATA_DIR": data_dir,
            "TARVOLEN_RESOURCE_DIR": resources,
        })
        self.app = self.spawn("tarvolen", [executable], env=env, log_name="app.log")
        log(f"application started, pid {self.app.pid}")

    def application_output(self):
        try:
            with open(self.app_log, "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def screenshot(self, state):
        target = os.environ.get("SCREENSHOT_DIR")
        if not target:
            return
        try:
            os.makedirs(target, exist_ok=True)
            with open(os.path.join(self.framebuffer_dir, "Xvfb_screen0"), "rb") as f:
                png = xwd_to_png(f.read(), self.window_rect)
            path = os.path.join(target, f"CardScreenAccessibility_{state}.png")
            with open(path, "wb") as f:
                f.write(png)
            log(f"screenshot {path}")
        except (OSError, ValueError) as error:
            log(f"no screenshot for {state}: {error}")

    def close(self):
        # The application first, asked to quit so that it saves as usual; then
        # the buses and the X server, newest first.
        for name, process in reversed(self.processes):
            stop(name, process)
        # The accessibility bus launcher starts a bus and a registry of its
        # own; as their subreaper this process sees them even once orphaned.
        for pid in descendants(os.getpid()):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        reap_children()


def stop(name, process):
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        log(f"{name} ignored SIGTERM; killing it")
        process.kill()
        process.wait(timeout=10)


def reap_children(timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.05)


def descendants(root):
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold spaces.
        fields = stat[stat.rfind(")") + 2:].split()
        parents[int(entry)] = int(fields[1])
    found, frontier = [], [root]
    while frontier:
        parent = frontier.pop()
        children = [pid for pid, ppid in parents.items() if ppid == parent]
        found.extend(children)
        frontier.extend(children)
    return found


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def xwd_to_png(xwd, rect=None):
    """Xvfb keeps its screen as an XWD image; this writes it, or the part of
    it inside rect, as a PNG."""
    if len(xwd) < 100:
        raise ValueError("framebuffer file too short")
    header = struct.unpack(">25I", xwd[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask, ncolors = header[14], header[15], header[16], header[19]
    if bits_per_pixel != 32 or (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
        raise ValueError("unexpected framebuffer format")
    offset = header_size + ncolors * 12
    left, top = 0, 0
    if rect is not None:
        x, y, w, h = rect
        left, top = max(0, min(x, width - 1)), max(0, min(y, height - 1))
        width, height = max(1, min(w, width - left)), max(1, min(h, height - top))
    red, blue = (2, 0) if byte_order == 0 else (1, 3)
    green = 1 if byte_order == 0 else 2
    rows = bytearray()
    for y in range(top, top + height):
        start = offset + y * bytes_per_line + left * 4
        line = xwd[start:start + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[red::4], line[green::4], line[blue::4]
        rows += b"\x00" + rgb
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + png_chunk(b"IEND", b""))


class Screen:
    """The application as the accessibility bus shows it."""

    def __init__(self, desktop):
        self.desktop = desktop
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi, self.GLib = Atspi, GLib
        # A busy debug build may take a while to answer one call.
        Atspi.set_timeout(5000, 15000)
        self.root = None

    # --- waiting ---------------------------------------------------------

    def wait_for(self, what, probe, timeout=STEP_TIMEOUT):
        """Polls probe() until it returns something other than None."""
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            self.check_running()
            try:
                result = probe()
                if result is not None:
                    return result
            except self.GLib.Error as error:  # the application was busy or the node went away
                last_error = error
            if time.monotonic() > deadline:
                detail = f" (last error: {last_error.message})" if last_error else ""
                raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}\n"
                              f"what is on screen:\n{self.describe_showing()}")
            time.sleep(POLL_INTERVAL)

    def check_running(self):
        app = self.desktop.app
        if app.poll() is not None:
            raise Failure(f"the application exited with status {app.returncode}")
        server = self.desktop.x_server
        if server.poll() is not None:
            raise Failure(f"the X server exited with status {server.returncode} while the test ran")

    # --- reading the tree ------------------------------------------------

    def attach(self):
        """Finds the application's node on the bus by its process id."""
        def probe():
            desktop = self.Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(i)
                if child is not None and child.get_process_id() == self.desktop.app.pid:
                    return child
            return None
        self.root = self.wait_for("the application on the accessibility bus", probe, START_TIMEOUT)
        # Read every property fresh from the application: what it says now,
        # not what a cache remembers from an earlier screen.
        self.root.set_cache_mask(self.Atspi.Cache.NONE)
        log(f"application on the bus as '{self.root.get_name()}'")
        window = self.wait_for("the application's window", lambda: self.root.get_child_at_index(0)
                               if self.root.get_child_count() > 0 else None, START_TIMEOUT)
        box = self.Atspi.Component.get_extents(window, self.Atspi.CoordType.SCREEN)
        self.desktop.window_rect = (box.x, box.y, box.width, box.height)

    def showing_nodes(self):
        """The nodes a person can see; hidden subtrees are not entered."""
        stack = [self.root]
        while stack:
            node = stack.pop()
            try:
                if node is not self.root and not node.get_state_set().contains(self.Atspi.StateType.SHOWING):
                    continue
                count = node.get_child_count()
            except self.GLib.Error:
                continue  # gone while we looked
            yield node
            for i in reversed(range(count)):
                try:
                    child = node.get_child_at_index(i)
                except self.GLib.Error:
                    continue
                if child is not None:
                    stack.append(child)

    def find_showing(self, role=None, name=None, description=None):
        for node in self.showing_nodes():
            try:
                if role is not None and node.get_role() != role:
                    continue
                if name is not None and node.get_name() != name:
                    continue
                if description is not None and node.get_description() != description:
                    continue
            except self.GLib.Error:
                continue
            return node
        return None

    def wait_showing(self, what, role=None, name=None, description=None, timeout=STEP_TIMEOUT):
        return self.wait_for(what, lambda: self.find_showing(role, name, description), timeout)

    def describe_showing(self):
        lines = []
        try:
            for node in self.showing_nodes():
                try:
                    lines.append(f"  {node.get_role_name()} name={node.get_name()!r} "
                                 f"description={node.get_description()!r} text={self.text_of(node)!r}")
                except self.GLib.Error:
                    continue
        except Exception as error:  # only for a failure message
            lines.append(f"  (could not list: {error})")
        return "\n".join(lines) or "  (nothing)"

    def text_of(self, node):
        """What a screen reader reads: a field's text, otherwise the name."""
        if "Text" in node.get_interfaces():
            return self.Atspi.Text.get_text(node, 0, -1)
        return node.get_name()

    def is_showing(self, node):
        return node.get_state_set().contains(self.Atspi.StateType.SHOWING)

    # --- acting ----------------------------------------------------------

    def press(self, node, what):
        Action = self.Atspi.Action
        if "Action" not in node.get_interfaces():
            raise Failure(f"{what} offers no action")
        with warnings.catch_warnings():
            # The binding marks the plain name reader deprecated but offers no other.
            warnings.simplefilter("ignore", DeprecationWarning)
            names = [Action.get_action_name(node, i) for i in range(Action.get_n_actions(node))]
        if "Press" not in names:
            raise Failure(f"{what} has no Press action (it has {names})")
        if not Action.do_action(node, names.index("Press")):
            raise Failure(f"{what} refused the Press action")

    def wait_text(self, node, expected, what, timeout=STEP_TIMEOUT):
        def probe():
            return True if self.text_of(node) == expected else None
        try:
            self.wait_for(f"{what} to read {expected!r}", probe, timeout)
        except Failure as failure:
            raise Failure(f"{failure}\n{what} reads {self.text_of(node)!r}") from None


def grouped(characters):
    """The fields show what was typed in groups of four."""
    return " ".join(characters[i:i + 4] for i in range(0, len(characters), 4))


class CardScreen:
    def __init__(self, screen):
        self.screen = screen
        self.Role = screen.Atspi.Role
        self.keys = {}

    def key(self, character):
        if character not in self.keys:
            name, outlet = KEYS[character]
            self.keys[character] = self.screen.wait_showing(
                f"the keypad key {name!r} ({outlet})", role=self.Role.PUSH_BUTTON, name=name, description=outlet)
        return self.keys[character]

    def type(self, field, field_name, keys, before=""):
        # One key at a time, each seen in the field before the next: a press
        # on the bus is a short animated click, and two on one key at once
        # would make a single click.
        typed = before
        for character in keys:
            self.screen.press(self.key(character), f"key {KEYS[character][0]!r}")
            typed += "00" if character == "Z" else character
            self.screen.wait_text(field, grouped(typed), field_name)

    def message(self, expected):
        return self.screen.wait_showing(f"the message line {expected!r}", name=expected, description="lblMessage")


def run_scenario(desktop):
    screen = Screen(desktop)
    screen.attach()
    Role = screen.Atspi.Role

    # The start menu: its first row opens the card screen.
    row = screen.wait_showing("the start menu row 'Tarvolen'", role=Role.LIST_ITEM, name="Tarvolen")
    screen.wait_showing("the row 'Currency Converter'", role=Role.LIST_ITEM, name="Currency Converter")
    desktop.screenshot("start_menu")
    screen.press(row, "the start menu row 'Tarvolen'")
    log("pressed the row 'Tarvolen'")

    card = CardScreen(screen)
    validate_tab = screen.wait_showing("the tab button 'Validate Card'", role=Role.PUSH_BUTTON, name="Validate Card")
    screen.wait_showing("the tab button 'BIN Lookup'", role=Role.PUSH_BUTTON, name="BIN Lookup")
    screen.wait_showing("the instruction for the BIN tab", name=BIN_INSTRUCTION,
                        description="lblEnterCardPlaceholder")
    bin_field = screen.wait_showing("the BIN field", description="txtFieldLeft")
    screen.wait_text(bin_field, "", "the BIN field")
    log("card screen open on the BIN tab")

    # Five digits are too few for a lookup; the field keeps them.
    card.type(bin_field, "the BIN field", "12345")
    log("typed 12345, the BIN field reads '1234 5'")
    search = screen.wait_showing("the key 'Search'", role=Role.PUSH_BUTTON, name="Search", description="btnClear")
    screen.press(search, "the key 'Search'")
    card.message(MINIMUM_MESSAGE)
    screen.wait_text(bin_field, "1234 5", "the BIN field")
    desktop.screenshot("minimum_message")
    log("search with five digits asks for 6 to 8")

    # The validate tab: its own field, instruction and key.
    screen.press(validate_tab, "the tab button 'Validate Card'")
    validate = screen.wait_showing("the key 'Validate'", role=Role.PUSH_BUTTON, name="Validate",
                                   description="btnClear")
    card_field = screen.wait_showing("the card field", description="cardTextField")
    screen.wait_showing("the instruction for the validate tab", name=VALIDATE_INSTRUCTION,
                        description="lblEnterCardPlaceholder")
    screen.wait_for("the BIN field to be hidden", lambda: None if screen.is_showing(bin_field) else True)
    screen.wait_for("the message line to be cleared",
                    lambda: None if screen.find_showing(description="lblMessage") else True)
    screen.wait_text(card_field, "", "the card field")
    log("validate tab selected")

    card.type(card_field, "the card field", "4111111111111111")
    screen.press(validate, "the key 'Validate'")
    card.message(VISA_MESSAGE)
    screen.wait_text(card_field, "4111 1111 1111 1111", "the card field")
    desktop.screenshot("visa")
    log("4111 1111 1111 1111 is a valid Visa card")

    # Selecting the same tab again empties its field; a bad check digit is refused.
    screen.press(validate_tab, "the tab button 'Validate Card'")
    screen.wait_text(card_field, "", "the card field")
    card.type(card_field, "the card field", "4")
    screen.wait_for("a key press to clear the message line",
                    lambda: None if screen.find_showing(description="lblMessage") else True)
    card.type(card_field, "the card field", "111111111111112", before="4")
    screen.press(validate, "the key 'Validate'")
    card.message(INVALID_MESSAGE)
    desktop.screenshot("invalid")
    log("4111 1111 1111 1112 is refused")


def missing_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "dbus-send") if shutil.which(tool) is None]
    launcher = next((path for path in BUS_LAUNCHERS if os.access(path, os.X_OK)), None)
    if launcher is None:
        missing.append("at-spi-bus-launcher")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        del Atspi  # only its presence matters here
    except (ImportError, ValueError):
        missing.append("the Atspi binding for Python")
    return missing, launcher


def on_signal(number, _frame):
    raise SystemExit(f"stopped by signal {number}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", required=True, help="the tarvolen executable")
    parser.add_argument("--resources", required=True, help="the built resource folder")
    parser.add_argument("--work-dir", required=True, help="a folder for the data folder and the logs")
    args = parser.parse_args()

    missing, launcher = missing_tools()
    if missing:
        # CI installs the tools, so there a missing one is a failure, not a skip.
        verdict = "FAILED" if os.environ.get("CI") else "SKIPPED"
        print(f"{verdict}: missing {', '.join(missing)} (Debian packages: {PACKAGES})")
        return 1 if os.environ.get("CI") else SKIP
    for path, what in ((args.app, "executable"), (args.resources, "resource folder")):
        if not os.path.exists(path):
            print(f"FAILED: no {what} at {path}")
            return 1

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)
    # Orphaned helpers of the buses become this process's children, to be ended.
    prctl(PR_SET_CHILD_SUBREAPER, 1)

    # Start from an empty data folder each time.
    shutil.rmtree(args.work_dir, ignore_errors=True)
    data_dir = os.path.join(args.work_dir, "data")
    os.makedirs(data_dir)
    # Sockets live under a short private path; the work folder may be deep.
    scratch = tempfile.mkdtemp(prefix="tarvolen-a11y-")
    os.chmod(scratch, 0o700)
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "SESSION_MANAGER", "XAUTHORITY"):
        os.environ.pop(name, None)
    os.environ.update({"XDG_RUNTIME_DIR": runtime, "GSETTINGS_BACKEND": "memory",
                       "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
                       "XDG_CACHE_HOME": os.path.join(scratch, "cache")})

    desktop = Desktop(scratch)
    failed = True
    try:
        desktop.start_x_server()
        desktop.start_session_bus()
        desktop.start_accessibility_bus(launcher)
        # The accessibility library finds the buses through the environment.
        os.environ.update({"DISPLAY": desktop.env["DISPLAY"],
                           "DBUS_SESSION_BUS_ADDRESS": desktop.env["DBUS_SESSION_BUS_ADDRESS"]})
        desktop.env = dict(os.environ)
        desktop.start_application(os.path.abspath(args.app), os.path.abspath(args.resources), data_dir)
        run_scenario(desktop)
        failed = False
    except Exception as error:  # a failed check, or the bus broke down under the test
        if isinstance(error, Failure):
            print(f"FAILED: {error}", flush=True)
        else:
            print("FAILED: unexpected error", flush=True)
            traceback.print_exc()
        for name, process in desktop.processes:
            status = "running" if process.poll() is None else f"exited with status {process.returncode}"
            print(f"  {name} (pid {process.pid}): {status}", flush=True)
        desktop.screenshot("failure")
    finally:
        desktop.close()
        if failed:
            output = desktop.application_output()
            if output:
                print("application output:\n" + output, flush=True)
        # The servers' logs stay beside the data folder for a look afterwards.
        for name in os.listdir(scratch):
            if name.endswith(".log"):
                shutil.copy2(os.path.join(scratch, name), os.path.join(args.work_dir, name))
        shutil.rmtree(scratch, ignore_errors=True)
    if failed:
        return 1
    print("PASSED: the card screen reads the same over the accessibility bus", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
