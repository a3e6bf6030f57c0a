#pragma once
// The console's records as every store reads them from a row of its result: `Row` gives
// integer(column), text(column) and isNull(column) (a SQLite query at its row, a PgRow). Each
// reader's comment lists the columns it takes, in the order its store's SELECT names them.

#include "server/console/console_store.h"
#include "server/console/draw_cards_text.h"

namespace pallix::server {

// name, role, password_hash, created_at
template <class Row>
OperatorRecord operatorFrom(const Row& row) {
    OperatorRecord r;
    r.name = row.text(0);
    r.role = parseRole(row.text(1)).value_or(OperatorRole::ReadOnly);
    r.passwordHash = row.text(2);
    r.createdAt = row.integer(3);
    return r;
}

// operator, the operator's role, csrf, expires_at
template <class Row>
OperatorSession operatorSessionFrom(const Row& row) {
    OperatorSession s;
    s.operatorName = row.text(0);
    s.role = parseRole(row.text(1)).value_or(OperatorRole::ReadOnly);
    s.csrfToken = row.text(2);
    s.expiresAt = row.integer(3);
    return s;
}

// id, at, operator, action, target, detail, reason
template <class Row>
AuditEntry auditEntryFrom(const Row& row) {
    AuditEntry e;
    e.id = row.integer(0);
    e.at = row.integer(1);
    e.operatorName = row.text(2);
    e.action = row.text(3);
    e.target = row.text(4);
    e.detail = row.text(5);
    e.reason = row.text(6);
    return e;
}

// Of the player's row: id, coin, coin_last_update, social_platform_id, locked_reason,
// created_at, free_ten_day, free_ten_used. Draws and sessions are read apart.
template <class Row>
PlayerDetails playerDetailsFrom(const Row& row) {
    PlayerDetails d;
    d.player.id = row.integer(0);
    d.player.coins = {row.integer(1), row.integer(2)};
    d.player.socialPlatformId = row.isNull(3) ? "" : row.text(3);
    d.player.locked = !row.isNull(4);
    d.lockReason = row.isNull(4) ? "" : row.text(4);
    d.createdAt = row.integer(5);
    d.freeTenDay = row.integer(6);
    d.freeTenUsed = static_cast<int>(row.integer(7));
    return d;
}

// id, drawn_at, thame_id, kind, cards, coin_before, coin_after, cost, call_key
template <class Row>
DrawLogEntry drawLogEntryFrom(const Row& row) {
    DrawLogEntry e;
    e.id = row.integer(0);
    e.drawnAt = row.integer(1);
    e.thameId = row.text(2);
    e.kind = static_cast<int>(row.integer(3));
    e.cards = parseCardsText(row.text(4));
    e.coinBefore = row.integer(5);
    e.coinAfter = row.integer(6);
    e.cost = row.integer(7);
    e.callKey = row.isNull(8) ? "" : row.text(8);
    return e;
}

// created_at, expires_at
template <class Row>
PlayerSessionInfo playerSessionFrom(const Row& row) {
    return {row.integer(0), row.integer(1)};
}

// host, started_at, beat_at, calls
template <class Row>
HostBeat hostBeatFrom(const Row& row) {
    return {row.text(0), row.integer(1), row.integer(2), row.text(3)};
}

}  // namespace pallix::server
