#!/usr/bin/env python3
"""Every writer's file operations, recorded with strace, replayed on a model of a disk that
may lose what was not flushed: each state a crash could leave is built and checked.

The model: a change to a directory (a new name, a rename, a link, an unlink, a mkdir) lasts
only once that directory has been flushed (fsync on it); of the changes not flushed yet, any
may last and any may be lost. Data written to a file and not flushed
survives whole, half or not at all. A crash may come after any operation, or after the
writer has ended and said it succeeded (then what it acknowledged must be there).

usage: crash_states.py BUILD
"""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

TRACED = ("openat,open,creat,write,pwrite64,writev,fsync,fdatasync,rename,renameat,renameat2,"
          "link,linkat,unlink,unlinkat,mkdir,mkdirat,ftruncate")
DATA_VARIANTS = ("whole", "half", "none")
# Up to this many changes not flushed, every choice of them is tried.
MAX_SUBSET = 10


class Disk:
    """The files under one root directory: what the running writer sees, and what lasts."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.next_inode = 1
        self.is_dir = {0: True}
        self.dirty = set()  # inodes with data not flushed
        self.entries = {0: {}}  # the directories as the writer sees them
        self.durable = {0: {}}  # what lasts of them
        self.pending = []  # changes not flushed yet, in order: [(dir, name, inode or None)]
        self.scan(self.root, 0)
        self.durable = {d: dict(e) for d, e in self.entries.items()}

    def new_inode(self, directory):
        inode = self.next_inode
        self.next_inode += 1
        self.is_dir[inode] = directory
        if directory:
            self.entries[inode] = {}
            self.durable[inode] = {}
        return inode

    def scan(self, path, parent):
        for name in sorted(os.listdir(path)):
            full = os.path.join(path, name)
            directory = os.path.isdir(full) and not os.path.islink(full)
            inode = self.new_inode(directory)
            self.entries[parent][name] = inode
            if directory:
                self.scan(full, inode)

    def split(self, path):
        """(directory inode, name) of an absolute path under the root, else None."""
        path = os.path.normpath(path)
        if path != self.root and not path.startswith(self.root + "/"):
            return None
        parts = os.path.relpath(path, self.root).split("/")
        if parts == ["."]:
            return None
        d = 0
        for part in parts[:-1]:
            d = self.entries.get(d, {}).get(part)
            if d is None or not self.is_dir[d]:
                return None
        return d, parts[-1]

    def lookup(self, path):
        if os.path.normpath(path) == self.root:
            return 0
        where = self.split(path)
        return None if where is None else self.entries[where[0]].get(where[1])

    def change(self, changes):
        for d, name, inode in changes:
            if inode is None:
                self.entries[d].pop(name, None)
            else:
                self.entries[d][name] = inode
        self.pending.append(changes)

    def sync_dir(self, d):
        kept = []
        for changes in self.pending:
            rest = []
            for c in changes:
                if c[0] == d:
                    apply(self.durable, c)
                else:
                    rest.append(c)
            if rest:
                kept.append(rest)
        self.pending = kept

    def views(self):
        """The directories as a crash may leave them: what lasts, with any of the changes not
        flushed (in the order they were made), or, should there be many, any first few."""
        count = len(self.pending)
        if count <= MAX_SUBSET:
            chosen = [[c for i, c in enumerate(self.pending) if mask >> i & 1]
                      for mask in range(1 << count)]
        else:
            chosen = [self.pending[:k] for k in range(count + 1)]
        for changes in chosen:
            view = {d: dict(e) for d, e in self.durable.items()}
            for change in changes:
                for c in change:
                    apply(view, c)
            yield view


def apply(dirs, change):
    d, name, inode = change
    dirs.setdefault(d, {})
    if inode is None:
        dirs[d].pop(name, None)
    else:
        dirs[d][name] = inode


def resolve(view, relative):
    d = 0
    for part in relative.split("/"):
        d = view.get(d, {}).get(part)
        if d is None:
            return None
    return d


CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
FD = re.compile(r"^(-?\d+|AT_FDCWD)(?:<([^>]*)>)?")


def unescape(s):
    return s.encode("latin-1").decode("unicode_escape")


def arguments(text):
    """The arguments of a call, split at the commas outside strings and brackets."""
    out, depth, current, quoted, escaped = [], 0, "", False, False
    for ch in text:
        if quoted:
            current += ch
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                quoted = False
            continue
        if ch == '"':
            quoted = True
        elif ch in "[{<(":
            depth += 1
        elif ch in "]}>)":
            depth -= 1
        elif ch == "," and depth == 0:
            out.append(current.strip())
            current = ""
            continue
        current += ch
    if current.strip():
        out.append(current.strip())
    return out


def read_trace(path):
    """The completed calls of a strace -f -y log, unfinished ones joined with their ends."""
    calls, unfinished = [], {}
    with open(path, encoding="latin-1") as log:
        for line in log:
            line = line.rstrip("\n")
            m = re.match(r"^(\d+)\s+(.*) <unfinished \.\.\.>$", line)
            if m:
                unfinished[m.group(1)] = m.group(2)
                continue
            m = re.match(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$", line)
            if m and m.group(1) in unfinished:
                line = m.group(1) + " " + unfinished.pop(m.group(1)) + m.group(2)
            m = CALL.match(line)
            if m:
                calls.append((m.group(2), arguments(m.group(3)), int(m.group(4)), m.group(5)))
    return calls


def path_argument(args, i, at=None):
    """The absolute path of argument i, relative names taken from the directory argument at."""
    m = STRING.fullmatch(args[i])
    if not m:
        return None
    name = unescape(m.group(1))
    if name.startswith("/"):
        return name
    base = FD.match(args[at]).group(2) if at is not None else None
    return os.path.join(base or os.getcwd(), name)


def fd_path(arg):
    m = FD.match(arg)
    return m.group(2) if m else None


class Replay:
    """Runs the calls of a trace on a Disk, checking every crash state after each of them."""

    def __init__(self, disk, check):
        self.disk, self.check = disk, check
        self.states = set()
        self.problems = []
        self.where = ""

    def crash_states(self, acknowledged):
        disk = self.disk
        for view in disk.views():
            reached = {i for e in view.values() for i in e.values()}
            variants = DATA_VARIANTS if reached & disk.dirty else ("whole",)
            for variant in variants:
                key = (acknowledged, variant,
                       tuple(sorted((d, tuple(sorted(e.items()))) for d, e in view.items())),
                       tuple(sorted(reached & disk.dirty)) if variant != "whole" else ())
                if key in self.states:
                    continue
                self.states.add(key)

                def whole(inode, variant=variant):
                    return inode is not None and (variant == "whole" or inode not in disk.dirty)

                for problem in self.check(lambda name, v=view: resolve(v, name), whole,
                                          acknowledged):
                    self.problems.append("%s (a crash %s, unflushed data %s)" %
                                         (problem, self.where, variant))

    def run(self, calls):
        self.where = "before the first call"
        self.crash_states(False)
        for name, args, result, returned in calls:
            if result < 0:
                continue
            if self.step(name, args, returned):
                self.where = "after " + name + "(" + ", ".join(args[:2]) + ")"
                self.crash_states(False)
        self.where = "after the writer acknowledged"
        self.crash_states(True)

    def step(self, name, args, returned):
        disk = self.disk
        if name in ("open", "openat", "creat"):
            path = path_argument(args, 1 if name == "openat" else 0, 0 if name == "openat" else None)
            flags = args[2] if name == "openat" else (args[1] if name == "open" else "O_CREAT|O_TRUNC")
            if path is None or disk.split(path) is None:
                return False
            inode = disk.lookup(path)
            if inode is None and "O_CREAT" in flags:
                d, base = disk.split(path)
                inode = disk.new_inode(False)
                disk.change([(d, base, inode)])
                return True
            if inode is not None and "O_TRUNC" in flags:
                disk.dirty.add(inode)
                return True
            return False
        if name in ("write", "pwrite64", "writev", "ftruncate"):
            inode = disk.lookup(fd_path(args[0]) or "")
            if inode is None or disk.is_dir[inode]:
                return False
            disk.dirty.add(inode)
            return True
        if name in ("fsync", "fdatasync"):
            inode = disk.lookup(fd_path(args[0]) or "")
            if inode is None:
                return False
            if disk.is_dir[inode]:
                disk.sync_dir(inode)
            else:
                disk.dirty.discard(inode)
            return True
        if name in ("rename", "renameat", "renameat2", "link", "linkat"):
            at = name.endswith("at") or name == "renameat2"
            src = path_argument(args, 1 if at else 0, 0 if at else None)
            dst = path_argument(args, 3 if at else 1, 2 if at else None)
            if src is None or dst is None:
                return False
            s, t = disk.split(src), disk.split(dst)
            inode = disk.lookup(src)
            if s is None or t is None or inode is None:
                return False
            if name.startswith("link"):
                disk.change([(t[0], t[1], inode)])
            elif name == "renameat2" and "RENAME_EXCHANGE" in args[4]:
                other = disk.lookup(dst)
                disk.change([(t[0], t[1], inode), (s[0], s[1], other)])
            elif disk.lookup(dst) != inode:
                disk.change([(s[0], s[1], None), (t[0], t[1], inode)])
            return True
        if name in ("unlink", "unlinkat"):
            path = path_argument(args, 1 if name == "unlinkat" else 0,
                                 0 if name == "unlinkat" else None)
            where = disk.split(path) if path else None
            if where is None or disk.lookup(path) is None:
                return False
            disk.change([(where[0], where[1], None)])
            return True
        if name in ("mkdir", "mkdirat"):
            path = path_argument(args, 1 if name == "mkdirat" else 0,
                                 0 if name == "mkdirat" else None)
            where = disk.split(path) if path else None
            if where is None:
                return False
            disk.change([(where[0], where[1], disk.new_inode(True))])
            return True
        return False


def traced(argv, trace, env=None, inject=None, stdin=None, background=None):
    """Runs argv under strace, recording into trace; the exit status of argv."""
    command = ["strace", "-f", "-y", "-qq", "-e", "signal=none", "-e", "trace=" + TRACED,
               "-o", trace]
    if inject:
        command += ["-e", inject]
    if background:
        process = subprocess.Popen(command + argv, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        background(process)
        return process.wait(timeout=30)
    done = subprocess.run(command + argv, env=env, input=stdin, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=60)
    if done.returncode != 0:
        sys.stderr.write(done.stderr.decode(errors="replace"))
    return done.returncode


def store_checks(store, images=(), gone_before=False):
    """A store: at every state its name holds a whole image, an old or the new one (a first
    store may be missing until it is acknowledged); its backup, when there, is whole; the
    images named in images (a restore's two) each whole under the store's, the backup's or
    the .was name. At the end, the new image, whole."""
    names = (store, store + ".bak", store + ".was")

    def check(look, whole, final, start, end):
        out = []
        inode = look(store)
        allowed = {start.get(store), end.get(store)} | {start.get(n) for n in images}
        allowed.discard(None)
        if inode is None:
            if final or not gone_before:
                out.append(store + " is missing")
        elif inode not in allowed or not whole(inode):
            out.append(store + " is not a whole image, old or new")
        elif final and inode != end.get(store):
            out.append(store + " is not the acknowledged image")
        bak = look(store + ".bak")
        if bak is not None and not whole(bak):
            out.append(store + ".bak is not whole")
        held = {look(n) for n in names if look(n) is not None and whole(look(n))}
        for name in images:
            if start.get(name) not in held:
                out.append("the image of " + name + " is lost")
        return out

    return check


def output_checks(output):
    """An output: when there, the old file or the new one whole; at the end, the new one."""

    def check(look, whole, final, start, end):
        inode = look(output)
        if inode is None:
            return [output + " is missing after it was acknowledged"] if final else []
        if inode == start.get(output):
            return [output + " is the old file after the new one was acknowledged"] if final else []
        if not whole(inode):
            return [output + " is not whole"]
        return []

    return check


def main():
    build = os.path.abspath(sys.argv[1])
    tool = os.path.join(build, "sortaval-data")
    headless = os.path.join(build, "sortaval-headless")
    program = os.path.join(build, "sortaval")
    delivered = os.path.join(build, "history.dat")
    work = tempfile.mkdtemp(prefix="sortaval-crash-")
    env = dict(os.environ, XDG_DATA_HOME=work + "/xdg", XDG_CONFIG_HOME=work + "/config",
               HOME=work + "/home")
    new_csv = os.path.join(work, "new.csv")
    with open(new_csv, "w") as f:
        f.write("Draw Date,Winning Numbers\n02/22/1997,5 44 23 1 17 30\n")
    full_csv = os.path.join(work, "full.csv")
    subprocess.run([tool, "export", delivered, full_csv], check=True, timeout=120)

    def entry_script():
        lines = ['button "Enter New or Change Old Data"', 'button "1 Draw Ahead"',
                 'button "Enter/Change Data"']
        for n in (3, 9, 17, 25, 33, 41):
            lines.append("click %d %d" % (41 * ((n - 1) // 7) + 61, 39 * ((n - 1) % 7) + 197))
        lines.append('button "Save New Data and Exit"')
        return ("\n".join(lines) + "\n").encode()

    def with_store(root, backup=False):
        os.makedirs(root)
        shutil.copy(delivered, root + "/history.dat")
        if backup:
            subprocess.run([tool, "append", new_csv, root + "/history.dat"], check=True,
                           stdout=subprocess.DEVNULL, timeout=120)

    def settings_run(root, trace):
        env2 = dict(env, XDG_CONFIG_HOME=root + "/config", XDG_DATA_HOME=root + "/data")
        os.makedirs(root + "/data/sortaval")
        shutil.copy(delivered, root + "/data/sortaval/history.dat")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        try:
            if not select.select([xvfb.stdout], [], [], 30)[0]:
                raise RuntimeError("Xvfb gave no display within 30 s")
            display = xvfb.stdout.readline().decode().strip()
            env2["DISPLAY"] = ":" + display

            def stop_when_shown(process):
                for _ in range(600):  # up to 30 s on a loaded machine
                    found = subprocess.run(["xdotool", "search", "--name", "^Sortaval$"],
                                           env=env2, stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL, timeout=30)
                    if found.stdout.strip():
                        break
                    time.sleep(0.05)
                time.sleep(0.3)
                # The program under strace is strace's child.
                children = subprocess.run(["pgrep", "-P", str(process.pid)],
                                          stdout=subprocess.PIPE, timeout=30).stdout.split()
                for child in children:
                    os.kill(int(child), 15)

            return traced([program], trace, env=env2, background=stop_when_shown)
        finally:
            xvfb.terminate()
            xvfb.wait(timeout=30)

    store = "history.dat"
    writers = [
        ("append", lambda r: with_store(r), lambda r, t: traced(
            [tool, "append", new_csv, r + "/history.dat"], t, env), store_checks(store)),
        ("first import", lambda r: os.makedirs(r), lambda r, t: traced(
            [tool, "import", full_csv], t, dict(env, XDG_DATA_HOME=r + "/data")),
         store_checks("data/sortaval/history.dat", gone_before=True)),
        ("entry save", lambda r: with_store(r), lambda r, t: traced(
            [headless, "--history", r + "/history.dat"], t, env, stdin=entry_script()),
         store_checks(store)),
        ("restore", lambda r: with_store(r, True), lambda r, t: traced(
            [tool, "restore", r + "/history.dat"], t, env),
         store_checks(store, images=(store, store + ".bak"))),
        ("restore in steps", lambda r: with_store(r, True), lambda r, t: traced(
            [tool, "restore", r + "/history.dat"], t, env,
            inject="inject=renameat2:error=EINVAL"),
         store_checks(store, images=(store, store + ".bak"))),
        ("export", lambda r: with_store(r), lambda r, t: traced(
            [tool, "export", r + "/history.dat", r + "/table.csv"], t, env),
         output_checks("table.csv")),
        ("shot", lambda r: with_store(r), lambda r, t: traced(
            [headless, "--history", r + "/history.dat"], t, env,
            stdin=("shot " + r + "/shot.png\n").encode()), output_checks("shot.png")),
        ("plot", lambda r: with_store(r), lambda r, t: traced(
            [tool, "backtest", r + "/history.dat", "--plot", r + "/plot.png"], t, env),
         output_checks("plot.png")),
        ("settings", lambda r: os.makedirs(r), settings_run, output_checks("config/sortaval/settings")),
    ]

    total, failed = 0, False
    try:
        for label, setup, run, check in writers:
            root = os.path.join(work, label.replace(" ", "-"))
            setup(root)
            # Two models of the same directory: one replayed whole for the names at the end,
            # one replayed step by step with the crash states.
            disk, end_disk = Disk(root), Disk(root)
            trace = root + ".trace"
            status = run(root, trace)
            if status != 0:
                print("FAIL: %s: the writer failed with status %d" % (label, status))
                failed = True
                continue
            calls = read_trace(trace)
            Replay(end_disk, lambda *a: []).run(calls)

            def names(d):
                out = {}

                def walk(inode, prefix):
                    for name, child in d.entries.get(inode, {}).items():
                        out[prefix + name] = child
                        if d.is_dir.get(child):
                            walk(child, prefix + name + "/")

                walk(0, "")
                return out

            start, end = names(disk), names(end_disk)
            replay = Replay(disk, lambda look, whole, final: check(look, whole, final, start, end))
            replay.run(calls)
            total += len(replay.states)
            print("%s: %d crash states" % (label, len(replay.states)))
            for problem in replay.problems[:5]:
                print("FAIL: %s: %s" % (label, problem))
            failed = failed or bool(replay.problems)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d crash states in all" % total)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
