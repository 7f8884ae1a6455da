/*
 * Turns exceptions into user text; a stored one is rethrown inside a try, because catching it is
 * how its type is learnt.
 */
#include "core/donnees/erreur_metier.h"

QString texteErreur(const std::exception& e)
{
    if (auto m = dynamic_cast<const ErreurMetier*>(&e))
        return m->message();
    return QStringLiteral("Erreur : ") + QString::fromUtf8(e.what());
}

QString texteErreur(std::exception_ptr e)
{
    try {
        // Rethrowing a null pointer is undefined, so null goes straight to the unknown-error text.
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return texteErreur(x);
    } catch (...) {
    }
    return QStringLiteral("Erreur : erreur inconnue");
}

QString texteBrutErreur(std::exception_ptr e, bool* metier)
{
    if (metier)
        *metier = false;
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const ErreurMetier& m) {
        // Must precede std::exception, its base, which would otherwise catch refusals and leave
        // metier false.
        if (metier)
            *metier = true;
        return m.message();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
    }
    return QStringLiteral("erreur inconnue");
}
