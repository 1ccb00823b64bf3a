#pragma once
// The yardstick of the client's start: the least a Qt program does to show a window, run as a
// program of its own (the benchmark program started again with the option below): an application
// object, one window of the given size, its first paint in one colour. It then prints the
// processor time it used ("painted: N ms of processor time") and ends.
namespace benchapp {

inline constexpr char emptyWindowOption[] = "--first-paint-of-an-empty-window=";

/// Whether this run is the empty window (the option given with a size, "750x1334").
bool isEmptyWindowRun(int argc, char** argv);
int runEmptyWindow(int argc, char** argv);

}  // namespace benchapp
