/*
 * Keeps one connection to a node's local socket in the shared spyLink and turns the bytes that
 * arrive into a link state and changes to the global console. Connecting starts that record
 * afresh, and the listener's user can be checked once it has succeeded. Each receive adds to the
 * buffered bytes and carries out whole frames until the state leaves LINK_OPEN. Closing drops only
 * the descriptor, so the final state and refusal text can still be read.
 */
#include "spy/spy_link.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/account_names.h"
#include "platform/console.h"
#include "platform/watch_protocol.h"

SpyLink spyLink;

namespace {

constexpr size_t READ_BYTES = 16 * 1024;

// Carries out one frame. The first must be the hello or a refusal; anything else there, or a
// malformed screen later, ends the link as not a node's.
void TakeFrame(char type, const std::string& payload) {
    // Tested before the greeting, so a refusal counts both as the first frame and after a hello.
    if (type == WATCH_REFUSED) {
        spyLink.state = LINK_REFUSED;
        spyLink.refusal = payload;
    } else if (!spyLink.greeted) {
        spyLink.greeted = type == WATCH_HELLO && payload.size() == 1 &&
                          static_cast<unsigned char>(payload[0]) == WATCH_PROTOCOL_VERSION;
        if (!spyLink.greeted) spyLink.state = LINK_NOT_A_NODE;
    } else if (type == WATCH_SCREEN && !WatchApplyScreen(payload, console)) {
        spyLink.state = LINK_NOT_A_NODE;
    } else if (type == WATCH_END) {
        spyLink.state = LINK_ENDED;
    }
}

// The length of the UTF-8 sequence at `at` and its code point, or 0 when the bytes there are none.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t& point) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // The mask strips the length bits from the lead: for E2 9B 94 it leaves 2, and the two
    // continuation bytes make that 0x9B and then 0x26D4.
    point = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3F);
    }
    // Refuses a point written in more bytes than it needs: E0 80 AF comes to 0x2F, below the 0x800
    // that three bytes must reach.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string SpyPeerText(std::string_view text, bool utf8Terminal) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F) {
            shown += '^';
            // Flipping bit 0x40 gives the caret letter: 0x1B becomes '[' and 0x7F becomes '?'.
            shown += static_cast<char>(c ^ 0x40);
            ++at;
            continue;
        }
        if (c < 0x80) {
            shown += static_cast<char>(c);
            ++at;
            continue;
        }
        char32_t point = 0;
        const size_t length = utf8Terminal ? Utf8Sequence(text, at, point) : 0;
        if (length == 0) {
            shown += '?';
            ++at;
        } else if (point < 0xA0) {
            shown += "M-^";
            shown += static_cast<char>(point - 0x80 + 0x40);
            at += length;
        } else {
            shown.append(text.substr(at, length));
            at += length;
        }
    }
    return shown;
}

std::string SpyLinkStranger(const std::string& directory) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(spyLink.fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return std::string("a listener whose user cannot be told (") + std::strerror(errno) + ")";
    struct stat place {};
    // If the directory cannot be read, the owner test is left out and only root or this process's
    // real or effective user passes.
    const bool ownerKnown = stat(directory.c_str(), &place) == 0;
    if (peer.uid == 0 || peer.uid == geteuid() || peer.uid == getuid() ||
        (ownerKnown && peer.uid == place.st_uid))
        return "";
    return "user " + UserName(peer.uid) + " (process " + std::to_string(peer.pid) + ")";
}

bool SpyLinkConnect(const std::string& path, int& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for its ending NUL, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) {
        error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Overwrites the old descriptor without closing it, so an earlier link must be closed first.
    spyLink = SpyLink{};
    spyLink.fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (spyLink.fd < 0 ||
        connect(spyLink.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved before the close, which may change errno.
        error = errno;
        SpyLinkClose();
        return false;
    }
    return true;
}

SpyLinkState SpyLinkReceive() {
    char bytes[READ_BYTES];
    const ssize_t got = recv(spyLink.fd, bytes, sizeof bytes, MSG_DONTWAIT);
    // EAGAIN and EINTR only mean that nothing was read this time; end of file and other errors
    // lose the link.
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        spyLink.state = LINK_LOST;
        return spyLink.state;
    }
    if (got > 0) spyLink.received.append(bytes, static_cast<size_t>(got));
    char type = 0;
    std::string payload;
    // Stops at the first final state, leaving later frames unprocessed; a partial frame waits in
    // the buffer for the next call.
    while (spyLink.state == LINK_OPEN && WatchTakeFrame(spyLink.received, type, payload))
        TakeFrame(type, payload);
    return spyLink.state;
}

void SpyLinkSendKey(const std::string& key) {
    // MSG_NOSIGNAL keeps a vanished node from killing the spy with SIGPIPE; the result is ignored,
    // and a lost link shows at the next receive.
    [[maybe_unused]] ssize_t sent = send(spyLink.fd, key.data(), key.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void SpyLinkClose() {
    if (spyLink.fd >= 0) close(spyLink.fd);
    spyLink.fd = -1;
}
