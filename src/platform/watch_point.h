// A node's watch point: the Unix stream socket through which gravden-spy shows the sysop the
// node's console and types on the node's local keyboard (protocol in watch_protocol.h). Mode
// 0660: the node's user and the socket's group may connect; each peer is checked again by its
// credentials (the node's user, root, or a member of the socket's group). Without a spy it costs
// one more descriptor in the input wait and nothing else.
#pragma once

#include <poll.h>

#include <string>

constexpr int WATCH_MAX_SPIES = 8;                 // spies attached at once; more are refused
constexpr int WATCH_SPY_BUFFER_BYTES = 64 * 1024;  // what a spy may fall behind before it is dropped
constexpr int WATCH_POLL_DESCRIPTORS = 1 + WATCH_MAX_SPIES;

// The socket's name for a node, in the working directory: "gravden-node<n>.sock".
std::string WatchPointPath(int node);

// Creates the node's watch point. A socket file left by a node that is gone is replaced; one a
// running node listens on is left alone. Every failure is a diagnosis, and the node then runs
// without a watch point. From here on the socket file is removed at exit and on a fatal signal.
void WatchPointStart(int node);

// Sends the console's last changes and the end to every spy, closes them and removes the socket
// file. Safe to call more than once, and without a watch point.
void WatchPointStop();

// Removes the socket file if it is still the one this node made, and nothing else. Async-signal-
// safe, for the ends that cannot take the way out.
void WatchPointRemoveSocketFile();

// Sends each spy the console's changes since the last call, in one write per spy; a spy whose
// buffer is full is dropped. Nothing at all without a spy or without a change.
void WatchPointFlush();

// Puts the watch point's descriptors (the listener and each spy) into fds, at most
// WATCH_POLL_DESCRIPTORS; returns how many. After the poll, hand the same entries to
// WatchPointService: it takes new spies, hands their keys to the keyboard (KeyboardTyped) and
// drops spies that left.
int WatchPointPollDescriptors(pollfd* fds);
void WatchPointService(const pollfd* fds, int count);

// Spies attached now, for tests.
int WatchPointSpyCount();
