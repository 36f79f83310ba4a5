/*
 * Keeps a database password as one row of salt, PBKDF2-HMAC-SHA256 hash and iteration count, and
 * checks a given password by hashing it again with the stored salt and count. Both questions go
 * through readHash and build on its three answers: held, not held, unreadable. setDbPassword
 * replaces the row within a transaction.
 */
#include "db/db_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>

#include "db/catalog.h"
#include "db/transaction.h"

namespace db {

namespace {

// Not a T_ table: the table lists and copies of the program leave it alone.
const QString kTable = QStringLiteral("sys_db_password");
// Stored beside each hash, so changing this affects new passwords only; changing kHashBytes would
// make dbPasswordMatches refuse the hashes already stored.
constexpr int kIterations = 100000;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  QByteArray out(kHashBytes, '\0');
  const QByteArray pw = password.toUtf8();
  PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(),
                    reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                    iterations, EVP_sha256(), kHashBytes,
                    reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

// Whether the database holds a hash, read into the arguments; nullopt when
// that cannot be read (the error on `cn`).
std::optional<bool> readHash(Connection& cn, QByteArray* salt, QByteArray* hash, int* iterations) {
  const std::shared_ptr<const catalog::Map> catalogue = catalog::read(cn);
  if (!catalogue) return std::nullopt;
  // Without this test the SELECT would fail on a database that never had a password, and the
  // answer would be nullopt instead of false.
  if (!catalogue->has(kTable)) return false;
  QueryResult r;
  if (!cn.runNative(QStringLiteral("SELECT salt, hash, iterations FROM ") + kTable +
                        QStringLiteral(" LIMIT 1"),
                    {}, &r))
    return std::nullopt;
  // setDbPassword with an empty password leaves the table without rows, which means no password.
  if (r.rows.empty()) return false;
  *salt = QByteArray::fromHex(r.rows[0][0].toString().toLatin1());
  *hash = QByteArray::fromHex(r.rows[0][1].toString().toLatin1());
  *iterations = r.rows[0][2].toLong();
  return !hash->isEmpty();
}

}  // namespace

std::optional<bool> hasDbPassword(Connection& cn) {
  QByteArray salt, hash;
  int iterations = 0;
  return readHash(cn, &salt, &hash, &iterations);
}

std::optional<bool> dbPasswordMatches(Connection& cn, const QString& password) {
  QByteArray salt, hash;
  int iterations = 0;
  const std::optional<bool> held = readHash(cn, &salt, &hash, &iterations);
  if (!held || !*held) return held ? std::optional(true) : std::nullopt;
  // A stored hash of another length (a damaged row) matches nothing, and is
  // not read past its end.
  if (hash.size() != kHashBytes) return false;
  const QByteArray given = derive(password, salt, iterations);
  // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how much
  // matched.
  return CRYPTO_memcmp(given.constData(), hash.constData(), kHashBytes) == 0;
}

bool setDbPassword(Connection& cn, const QString& password) {
  // The old row goes and the new one comes under one commit; each earlier return leaves before it.
  Transaction tx(cn);
  if (!tx.active() ||
      !cn.runNative(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kTable +
                    QStringLiteral(" (salt TEXT, hash TEXT, iterations INTEGER)")) ||
      !cn.runNative(QStringLiteral("DELETE FROM ") + kTable))
    return false;
  if (!password.isEmpty()) {
    // A new salt each time gives the same password a different hash. The columns hold hex text:
    // these 16 bytes become 32 characters, the hash's 32 become 64.
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1)
      return cn.fail(kErrUnspecified, QStringLiteral("乱数を得られません。"));
    const QByteArray hash = derive(password, salt, kIterations);
    if (!cn.runNative(QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" VALUES (?, ?, ?)"),
                      {vb::Variant(QString::fromLatin1(salt.toHex())),
                       vb::Variant(QString::fromLatin1(hash.toHex())), vb::Variant(kIterations)}))
      return false;
  }
  return tx.commit();
}

}  // namespace db
