// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A 256 x 256 PNG tile of one colour.
inline QByteArray SolidPng(const QColor& colour) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A tile server on this machine: answers every tile with one colour, with the extra header
// lines given (cache headers), and keeps each request's head; or, black-holed, takes
// connections and never answers, like a network that is down. Close() takes it off the
// network, as a server that is gone.
class CTileServer final : public QObject {
public:
    explicit CTileServer(bool blackHole, const QColor& colour = Qt::black, QByteArray headers = {})
        : m_blackHole(blackHole), m_tile(SolidPng(colour)), m_headers(std::move(headers)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_port); }
    quint16 Port() const { return m_port; }
    int Connections() const { return m_connections; }
    const QList<QByteArray>& Requests() const { return m_requests; }
    const QByteArray& Tile() const { return m_tile; }
    void Close() { m_server.close(); }

private:
    void Answer(QTcpSocket* socket) {
        QByteArray& head = m_heads[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        m_requests.append(head);
        if (m_blackHole)
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n" + m_headers +
                      "Content-Length: " + QByteArray::number(m_tile.size()) + "\r\n\r\n" + m_tile);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    // Kept apart from the server, so that the address stays the same once it is closed.
    quint16 m_port = (m_server.listen(QHostAddress::LocalHost), m_server.serverPort());
    bool m_blackHole;
    QByteArray m_tile;
    QByteArray m_headers;
    int m_connections = 0;
    QHash<QTcpSocket*, QByteArray> m_heads;
    QList<QByteArray> m_requests;
};
