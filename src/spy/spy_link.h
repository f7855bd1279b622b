// The spy's end of a node's watch point: the connection and the frames that come over it.
#pragma once

#include <string>
#include <string_view>

// What the node's frames amount to so far.
enum SpyLinkState {
    LINK_OPEN,       // the node goes on
    LINK_ENDED,      // the node said the visit is over
    LINK_REFUSED,    // the node refused this spy (the reason is kept)
    LINK_LOST,       // the connection ended without a word
    LINK_NOT_A_NODE  // what answers is not a node's watch point of this protocol
};

struct SpyLink {
    int fd = -1;           // the connection, -1 before connecting and after it ended
    std::string received;  // bytes not yet a whole frame
    bool greeted = false;  // the node's hello has arrived
    SpyLinkState state = LINK_OPEN;
    std::string refusal;  // the node's reason, with LINK_REFUSED
};

extern SpyLink spyLink;

// Connects to the socket at `path`. On failure returns false with the system's error number.
bool SpyLinkConnect(const std::string& path, int& error);

// Who listens on the connected watch point when it is not someone the spy trusts with the sysop's
// keys (root, the spy's own user, or the owner of the directory the socket lies in): "user mallory
// (process 4321)"; "" for a listener it trusts.
std::string SpyLinkStranger(const std::string& directory);

// A peer's text as it may reach the sysop's terminal: the control characters a terminal acts on
// in caret forms (C0 and DEL as "^[", "^?"; C1 as "M-^["), and any byte that is not part of UTF-8
// as "?". On a terminal whose character set is not UTF-8 (`utf8Terminal` false), where a byte above
// 127 may itself be a control, every such byte is "?".
std::string SpyPeerText(std::string_view text, bool utf8Terminal);

// Reads what the node sent and applies its screen frames to the console model. Returns the state.
SpyLinkState SpyLinkReceive();

// Sends one key (KeyboardRead's form) to the node. A key the node does not take now is dropped.
void SpyLinkSendKey(const std::string& key);

void SpyLinkClose();
