#!/usr/bin/env node
// A small chat service for the demo store and the tests: the Socket.IO namespace
// "/chat" (rooms per order, "new_message" to everyone in the room), the order's
// chat history and support tickets under /api/v1. Everything is kept in memory.
//
//   node server.js [--host 127.0.0.1] [--port 0] [--demo]
//
// Prints "listening http://HOST:PORT" once it accepts connections, then one line
// per event it handled ("join <room> <user>", "send <room> <user>", ...), so a
// test can follow it. --demo seeds every new room with a short conversation.
'use strict';

const http = require('http');
const crypto = require('crypto');
const { Server } = require('socket.io');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const host = option('--host', '127.0.0.1');
const port = Number(option('--port', '0'));
const demo = process.argv.includes('--demo');

const rooms = new Map();   // roomId -> list of messages
const tickets = [];

// The user id inside a JSON Web Token's payload; the signature is not checked here.
function userIdOf(token) {
  const parts = String(token || '').split('.');
  if (parts.length !== 3) return null;
  try {
    const payload = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
    const id = payload.sub ?? payload.user_id;
    return id === undefined || id === null ? null : String(id);
  } catch (e) {
    return null;
  }
}

function bearerOf(req) {
  const header = req.headers['authorization'] || '';
  return header.startsWith('Bearer ') ? header.slice(7) : '';
}

function message(roomId, senderId, senderRole, content, messageType, minutesAgo) {
  return {
    _id: crypto.randomUUID(),
    roomId,
    senderId,
    senderRole,
    content,
    messageType,
    createdAt: new Date(Date.now() - minutesAgo * 60000).toISOString(),
  };
}

function roomOf(roomId) {
  if (!rooms.has(roomId)) {
    const list = [];
    if (demo) {
      list.push(message(roomId, 'SYSTEM', 'SYSTEM', 'Chat started for order ' + roomId, 'SYSTEM_EVENT', 30));
      list.push(message(roomId, 'customer-1', 'CUSTOMER', 'Hi, can you make it less spicy?', 'TEXT', 28));
      list.push(message(roomId, 'support-1', 'SUPPORT', 'We are looking into this order.', 'TEXT', 20));
    }
    rooms.set(roomId, list);
  }
  return rooms.get(roomId);
}

function answer(res, status, body) {
  const text = JSON.stringify(body);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  if (!bearerOf(req)) {
    answer(res, 401, { status: 401, message: 'Missing token' });
    return;
  }
  const history = url.pathname.match(/^\/api\/v1\/chat\/history\/order\/([^/]+)$/);
  if (req.method === 'GET' && history) {
    const roomId = decodeURIComponent(history[1]);
    const limit = Math.max(1, Number(url.searchParams.get('limit') || 50));
    const messages = roomOf(roomId).slice(-limit);
    answer(res, 200, { status: 200, message: 'OK', response: { messages } });
    return;
  }
  if (req.method === 'POST' && url.pathname === '/api/v1/ticket') {
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      let ticket;
      try {
        ticket = JSON.parse(body || '{}');
      } catch (e) {
        answer(res, 400, { status: 400, message: 'Body is not JSON' });
        return;
      }
      const ticketId = 'TCK-' + (tickets.length + 1);
      tickets.push({ ticketId, ...ticket });
      console.log('ticket ' + ticket.orderId);
      answer(res, 201, { status: 201, message: 'Ticket created', response: { ticketId } });
    });
    return;
  }
  answer(res, 404, { status: 404, message: 'Not found' });
});

const io = new Server(server, { path: '/socket.io', transports: ['websocket'], cors: { origin: '*' } });
const chat = io.of('/chat');

chat.use((socket, next) => {
  const userId = userIdOf(socket.handshake.auth && socket.handshake.auth.token);
  if (!socket.handshake.auth || !socket.handshake.auth.token) {
    next(new Error('unauthorized'));
    return;
  }
  socket.data.userId = userId || 'anonymous';
  next();
});

chat.on('connection', (socket) => {
  const userId = socket.data.userId;
  console.log('connect ' + userId);
  socket.emit('connected', { userId });

  socket.on('join_room', (payload) => {
    const roomId = payload && payload.roomId !== undefined ? String(payload.roomId) : '';
    if (!roomId) {
      socket.emit('error', { message: 'roomId is required' });
      return;
    }
    socket.join(roomId);
    roomOf(roomId);
    console.log('join ' + roomId + ' ' + userId);
    socket.emit('room_joined', { roomId });
  });

  socket.on('send_message', (payload, ack) => {
    const roomId = payload && payload.roomId !== undefined ? String(payload.roomId) : '';
    const content = payload && typeof payload.content === 'string' ? payload.content : '';
    if (!roomId || !content) {
      socket.emit('error', { message: 'roomId and content are required' });
      return;
    }
    const sent = message(roomId, userId, 'STORE', content, payload.messageType || 'TEXT', 0);
    roomOf(roomId).push(sent);
    console.log('send ' + roomId + ' ' + userId);
    chat.to(roomId).emit('new_message', sent);
    if (typeof ack === 'function') ack({ ok: true, _id: sent._id });
  });

  socket.on('disconnect', (reason) => {
    console.log('disconnect ' + userId + ' ' + reason);
  });
});

server.listen(port, host, () => {
  const address = server.address();
  console.log('listening http://' + host + ':' + address.port);
});

function stop() {
  io.close();
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 500).unref();
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
