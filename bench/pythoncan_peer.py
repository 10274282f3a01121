"""The peer of bench_console: reads the same bus with python-can over converter-sim's SLCAN
TCP endpoint. On SIGTERM it goes on reading what is still on its way until less than a flood's
worth comes in a second (the program's own sends go on), then prints "frames N cpu SECONDS": the frames it delivered and its own CPU
time for them, so that a peer slower than the bus is not credited for frames it never read."""
import resource
import time
import signal
import sys

import can

running = True


def stop(*_):
    global running
    running = False


def cpu_seconds():
    r = resource.getrusage(resource.RUSAGE_SELF)
    return r.ru_utime + r.ru_stime


def main():
    signal.signal(signal.SIGTERM, stop)
    bus = can.Bus(interface="slcan", channel="socket://127.0.0.1:%d" % int(sys.argv[1]),
                  sleep_after_open=0)
    print("ready", flush=True)
    frames = 0
    cpu0 = cpu_seconds()
    try:
        while running:
            if bus.recv(0.2) is not None:
                frames += 1
        # Drain: the flood has stopped; read until what comes is only the program's own sends
        # (about a hundred frames a second).
        while True:
            deadline = time.monotonic() + 1.0
            window = 0
            while time.monotonic() < deadline:
                if bus.recv(0.2) is not None:
                    window += 1
            frames += window
            if window < 500:
                break
    except Exception as e:  # the simulator dropped us: report what was read
        print("peer stopped: %s" % e, file=sys.stderr, flush=True)
    finally:
        cpu = cpu_seconds() - cpu0
        bus.shutdown()
    print("frames %d cpu %.3f" % (frames, cpu), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
