// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/dde/Frame.h"
#include "host/dde/UnixSocket.h"
#include "winword/WordProcessor.h"

#include <QObject>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace winword {

class FrameLog;

// Serves the DDE protocol on a listening socket for one WordProcessor, on the event loop of
// the thread that made it. Each connection is checked to belong to this user; a frame that
// breaks the protocol ends its connection.
class DdeServer : public QObject {
    Q_OBJECT

public:
    DdeServer(host::dde::UniqueFd listener, WordProcessor& processor, FrameLog& log,
              QObject* parent = nullptr);
    ~DdeServer() override;

    // Stops taking new connections (the running ones go on).
    void stopListening();
    // Takes new connections on `listener` from now on, in place of the one before.
    void listenOn(host::dde::UniqueFd listener);
    // Connections that are open and not closing.
    std::size_t openConnections() const;

signals:
    void connectionOpened();
    void conversationEnded(winword::ConversationId conversation, winword::ConversationEnd end);
    // A client asks for the window titles (the moment to check that the socket is in place).
    void titlesAsked();
    void documentsChanged();

private:
    struct Client;

    void acceptAll();
    void readFrom(Client& client);
    // Handles the frames decoded so far; false when the client must read no more now.
    bool handleDecoded(Client& client);
    // Answers a command whose outcome came after it was handled, and goes on with the frames
    // that waited for it.
    void answerLater(ConversationId id, const WordProcessor::Result& result);
    // Sends the answers of this turn in one write and tells of any change of a document.
    void finishTurn(Client& client);
    void writeTo(Client& client);
    void handle(Client& client, const host::dde::FrameView& frame);
    void answer(Client& client, host::dde::FrameType type, const std::string& payload = {});
    void drop(Client& client, const std::string& reason);
    // Removes the client `after` from now, once no notifier of it is on the stack.
    void forget(ConversationId id, std::chrono::milliseconds after);

    host::dde::UniqueFd listener_;
    QSocketNotifier* listenNotifier_ = nullptr;
    WordProcessor& processor_;
    FrameLog& log_;
    std::map<ConversationId, std::unique_ptr<Client>> clients_;
    ConversationId nextId_ = 1;
    bool documentsChanged_ = false;
    // The command being run now, to tell its answer given at once from one that comes later.
    struct Running {
        ConversationId id = 0;
        std::optional<WordProcessor::Result> result;
    };
    Running* running_ = nullptr;
};

} // namespace winword
