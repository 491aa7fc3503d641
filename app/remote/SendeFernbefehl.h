#pragma once

#include "TFernbefehl.h"

#include <cstdint>
#include <filesystem>

namespace riq {

// The local channel of the command record. The receiver "RIQ Remote Ctrl" is a local socket
// of that name in the user's runtime folder, so only the user who runs RIQ can reach it. On
// the socket a sender writes the block's size (4 bytes, little endian) and the block, as a
// window message carries both; the receiver answers one line when it has handled the
// command: empty when it was carried out, else why it was refused.

inline constexpr const char* FernsteuerungsName = "RIQ Remote Ctrl";
inline constexpr std::uint32_t FernbefehlKopfGroesse = 4;

// The user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute folder of this user,
// else a folder "riq-<uid>" in the temporary folder, readable by its owner only. anlegen
// creates that fallback when it is missing. Throws std::runtime_error when the folder belongs
// to someone else or cannot be made private, or (without anlegen) is missing.
std::filesystem::path Laufzeitordner(bool anlegen);

// The receiver's socket: Laufzeitordner(anlegen) / "RIQ Remote Ctrl". Throws as
// Laufzeitordner does, and when the path is too long for a local socket.
std::filesystem::path FernsteuerungsSocket(bool anlegen);

// Sends the record to the running RIQ of this user. zeitMs 0 waits until the receiver has
// handled the command; otherwise it waits at most about that long for the answer and then
// returns: the command was delivered. Throws std::runtime_error "No Recipient found!" when no
// receiver listens, the receiver's reason when it refused the command, and any other error of
// the channel with its text.
void SendeFernbefehl(const TFernbefehl& befehl, int zeitMs);

// Whether a receiver listens on the socket (a left-over socket file of an ended program does
// not count).
bool EmpfaengerErreichbar(const std::filesystem::path& socket);

} // namespace riq
