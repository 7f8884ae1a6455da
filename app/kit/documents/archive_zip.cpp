/*
 * Wraps libzip to build a ZIP in memory and to read one back. On the writing side, entries are
 * only registered as libzip sources; compression happens when the archive is closed in `terminer`,
 * which then copies the finished bytes from the in-memory source to the output. On the reading
 * side, the archive works directly on bytes held by the object, and a null archive stands for one
 * without entries. Failures of libzip become exceptions, some of them carrying its own message.
 */
#include "kit/documents/archive_zip.h"

#include "core/donnees/erreur_metier.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <limits>
#include <stdexcept>
#include <zip.h>

namespace {

// zlib's own default: libzip's is its slowest level, several times slower
// for exports of a few percent smaller.
constexpr zip_uint32_t niveauCompression = 6;

[[noreturn]] void echecZip(const QString& action, zip_error_t* erreur)
{
    throw std::runtime_error(QStringLiteral("%1 : %2").arg(action, QString::fromUtf8(zip_error_strerror(erreur))).toStdString());
}

// Reads a file lazily for libzip, so that large entries never sit in memory.
struct SourceFichier {
    QString chemin;
    QFile fichier;
    // Keeps the reason of a failed command until libzip asks for it with ZIP_SOURCE_ERROR.
    zip_error_t erreur;
};

// libzip drives the file through these commands: a failing one stores its reason in `erreur` and
// returns -1. The state belongs to the source once that is created, so ZIP_SOURCE_FREE is what
// deletes it, and nothing may use it afterwards.
zip_int64_t rappelSourceFichier(void* etat, void* donnees, zip_uint64_t longueur, zip_source_cmd_t commande)
{
    auto* s = static_cast<SourceFichier*>(etat);
    switch (commande) {
    case ZIP_SOURCE_OPEN:
        s->fichier.setFileName(s->chemin);
        if (!s->fichier.open(QIODevice::ReadOnly)) {
            zip_error_set(&s->erreur, ZIP_ER_OPEN, 0);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 lu = s->fichier.read(static_cast<char*>(donnees), qint64(longueur));
        if (lu < 0) {
            zip_error_set(&s->erreur, ZIP_ER_READ, 0);
            return -1;
        }
        // A result of 0 tells libzip that the end of the file is reached.
        return lu;
    }
    case ZIP_SOURCE_CLOSE:
        s->fichier.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(donnees);
        zip_stat_init(st);
        const QFileInfo info(s->chemin);
        if (!info.exists()) {
            zip_error_set(&s->erreur, ZIP_ER_NOENT, 0);
            return -1;
        }
        st->size = zip_uint64_t(info.size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->erreur, donnees, longueur);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->erreur);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list ends with -1. No seek command is declared, so libzip can only read the file
        // from start to end.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->erreur, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

// `archive` is non-null only while entries can still be added; `source` holds a reference of its
// own, so it outlives the archive.
struct EcritureZip::Prive {
    zip_source_t* source = nullptr;
    zip_t* archive = nullptr;
    QList<QByteArray> contenus;  // kept alive until the archive is written

    void ajouterSource(const QString& nom, zip_source_t* s)
    {
        // With ZIP_FL_OVERWRITE a name added twice replaces the earlier entry instead of failing.
        // On success the archive takes ownership of the source; on failure it stays ours and must
        // be freed here.
        const zip_int64_t index = zip_file_add(archive, nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(s);
            echecZip(QStringLiteral("Archive : ajout de %1 impossible").arg(nom), zip_get_error(archive));
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, niveauCompression);
    }
};

EcritureZip::EcritureZip()
    : d(std::make_unique<Prive>())
{
    zip_error_t erreur;
    zip_error_init(&erreur);
    d->source = zip_source_buffer_create(nullptr, 0, 0, &erreur);
    if (!d->source)
        echecZip(QStringLiteral("Archive impossible"), &erreur);
    // Closing or discarding the archive releases one reference to the source. This second one
    // keeps the written bytes readable in `terminer`.
    zip_source_keep(d->source);
    d->archive = zip_open_from_source(d->source, ZIP_TRUNCATE, &erreur);
    if (!d->archive) {
        zip_source_free(d->source);
        d->source = nullptr;
        echecZip(QStringLiteral("Archive impossible"), &erreur);
    }
    zip_error_fini(&erreur);
}

// An archive still open here was not written out: it is discarded without compressing anything,
// then our own reference to the source is dropped.
EcritureZip::~EcritureZip()
{
    if (d->archive)
        zip_discard(d->archive);
    if (d->source)
        zip_source_free(d->source);
}

void EcritureZip::ajouter(const QString& nom, const QByteArray& contenu)
{
    // The final 0 given to zip_source_buffer means that libzip neither copies nor frees the bytes.
    // The list may move its QByteArray objects when it grows, but their shared data stays at the
    // same address.
    d->contenus.append(contenu);
    const QByteArray& garde = d->contenus.constLast();
    zip_source_t* s = zip_source_buffer(d->archive, garde.constData(), zip_uint64_t(garde.size()), 0);
    if (!s)
        echecZip(QStringLiteral("Archive : ajout de %1 impossible").arg(nom), zip_get_error(d->archive));
    d->ajouterSource(nom, s);
}

void EcritureZip::ajouterFichier(const QString& nom, const QString& chemin)
{
    auto* etat = new SourceFichier;
    etat->chemin = chemin;
    zip_error_init(&etat->erreur);
    zip_source_t* s = zip_source_function(d->archive, rappelSourceFichier, etat);
    // Without a source no ZIP_SOURCE_FREE will come, so the state is deleted by hand. Past this
    // point, freeing the source deletes it.
    if (!s) {
        zip_error_fini(&etat->erreur);
        delete etat;
        echecZip(QStringLiteral("Archive : ajout de %1 impossible").arg(nom), zip_get_error(d->archive));
    }
    d->ajouterSource(nom, s);
}

void EcritureZip::terminer(QIODevice& sortie)
{
    if (!d->archive)
        throw std::logic_error("archive déjà terminée");
    // Added files are read and compressed during this call, so one that has become unreadable
    // fails here. A failed close leaves the archive open, hence the discard; a successful one
    // frees it, and the pointer must be cleared so that the destructor does not discard it again.
    if (zip_close(d->archive) < 0) {
        const QString texte = QString::fromUtf8(zip_error_strerror(zip_get_error(d->archive)));
        zip_discard(d->archive);
        d->archive = nullptr;
        throw std::runtime_error(QStringLiteral("Archive impossible : %1").arg(texte).toStdString());
    }
    d->archive = nullptr;
    d->contenus.clear();

    if (zip_source_open(d->source) < 0)
        echecZip(QStringLiteral("Archive illisible"), zip_source_error(d->source));
    QByteArray tampon(1 << 16, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t lu = zip_source_read(d->source, tampon.data(), zip_uint64_t(tampon.size()));
        if (lu < 0) {
            zip_source_close(d->source);
            echecZip(QStringLiteral("Archive illisible"), zip_source_error(d->source));
        }
        if (lu == 0)
            break;
        // A short write counts as a failure. Blocks already written stay in `sortie`, so the
        // caller has to drop a partial output after an exception.
        if (sortie.write(tampon.constData(), lu) != lu) {
            zip_source_close(d->source);
            throw std::runtime_error(QStringLiteral("Écriture impossible : %1").arg(sortie.errorString()).toStdString());
        }
    }
    zip_source_close(d->source);
}

QByteArray EcritureZip::terminer()
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    terminer(tampon);
    return octets;
}

QByteArray compresserZip(const QList<QPair<QString, QString>>& parties)
{
    EcritureZip zip;
    for (const auto& [nom, texte] : parties)
        zip.ajouter(nom, texte.toUtf8());
    return zip.terminer();
}

// libzip reads `octets` in place, so the array must live unchanged for as long as the archive.
struct LectureZip::Prive {
    QByteArray octets;
    zip_t* archive = nullptr;
};

LectureZip::LectureZip(const QByteArray& octets, const QString& messageIllisible)
    : d(std::make_unique<Prive>())
{
    d->octets = octets;
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t* source = zip_source_buffer_create(d->octets.constData(), zip_uint64_t(d->octets.size()), 0, &erreur);
    if (!source) {
        zip_error_fini(&erreur);
        throw ErreurMetier(messageIllisible);
    }
    d->archive = zip_open_from_source(source, ZIP_RDONLY, &erreur);
    if (!d->archive) {
        // The code is read before the error is cleared. A failed open leaves the source to us,
        // whereas a successful one hands it to the archive.
        const int code = zip_error_code_zip(&erreur);
        zip_source_free(source);
        zip_error_fini(&erreur);
        // No end record at all: an archive without entries.
        if (code == ZIP_ER_NOZIP)
            return;
        throw ErreurMetier(messageIllisible);
    }
    zip_error_fini(&erreur);
}

LectureZip::~LectureZip()
{
    if (d->archive)
        zip_discard(d->archive);
}

QStringList LectureZip::noms() const
{
    QStringList noms;
    if (!d->archive)
        return noms;
    const zip_int64_t n = zip_get_num_entries(d->archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (const char* nom = zip_get_name(d->archive, zip_uint64_t(i), 0))
            noms.append(QString::fromUtf8(nom));
    }
    return noms;
}

bool LectureZip::contient(const QString& nom) const
{
    return d->archive && zip_name_locate(d->archive, nom.toUtf8().constData(), 0) >= 0;
}

qint64 LectureZip::tailleAnnoncee(const QString& nom) const
{
    if (!d->archive)
        return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(d->archive, nom.toUtf8().constData(), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    // A size above the signed range is clamped rather than cast: 2^63 would turn negative and slip
    // under the limit tested in `lire`.
    return st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(st.size);
}

QByteArray LectureZip::lire(const QString& nom, qint64 limite, const QString& messageTrop) const
{
    if (!d->archive)
        throw std::runtime_error(QStringLiteral("Entrée absente de l'archive : %1").arg(nom).toStdString());
    const zip_int64_t index = zip_name_locate(d->archive, nom.toUtf8().constData(), 0);
    if (index < 0)
        throw std::runtime_error(QStringLiteral("Entrée absente de l'archive : %1").arg(nom).toStdString());
    // The announced size allows an early refusal but proves nothing: -1 (unknown) or too small a
    // figure passes here, and the count in the loop below decides.
    const qint64 annoncee = tailleAnnoncee(nom);
    if (annoncee > limite)
        throw ErreurMetier(messageTrop);

    zip_file_t* fichier = zip_fopen_index(d->archive, zip_uint64_t(index), 0);
    if (!fichier)
        echecZip(QStringLiteral("Lecture de %1 impossible").arg(nom), zip_get_error(d->archive));
    QByteArray contenu;
    // `annoncee` is at most `limite` here, so a false size cannot reserve more than the caller
    // allows.
    if (annoncee > 0)
        contenu.reserve(qsizetype(annoncee));
    QByteArray tampon(1 << 16, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t lu = zip_fread(fichier, tampon.data(), zip_uint64_t(tampon.size()));
        if (lu < 0) {
            // The text is copied first because the error belongs to the handle that zip_fclose
            // destroys.
            const QString texte = QString::fromUtf8(zip_error_strerror(zip_file_get_error(fichier)));
            zip_fclose(fichier);
            throw std::runtime_error(QStringLiteral("Lecture de %1 impossible : %2").arg(nom, texte).toStdString());
        }
        if (lu == 0)
            break;
        // Tested before the append, so `contenu` stays within the limit. With a limit of 100000, a
        // first block of 65536 is kept and a second of 34465 is refused, since the total would be
        // 100001; exactly 100000 passes.
        if (contenu.size() + lu > limite) {
            zip_fclose(fichier);
            throw ErreurMetier(messageTrop);
        }
        contenu.append(tampon.constData(), qsizetype(lu));
    }
    zip_fclose(fichier);
    return contenu;
}
