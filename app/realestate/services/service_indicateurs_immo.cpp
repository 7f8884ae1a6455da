/*
 * Turns SQL counts, sums and date ranges into dashboard figures and Monday-to-Sunday month grids.
 * The figures and the grids check one right before they query; the two 30-day forecasts check it
 * again because they can also be called alone. Both month views follow one path: rows are read for
 * the grid's bounds, placer clips them and files them under ISO day keys, and semainesDuMois cuts
 * the grid into weeks and picks the events up by the same keys. Unreadable dates and sums stop the
 * call with ErreurMetier instead of counting as zero.
 */
#include "realestate/services/service_indicateurs_immo.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "realestate/services/service_alertes_vehicules.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>

namespace {

const QString droitTableauBord = QStringLiteral("immobilier.dashboard");

// The calendar day of a stored date or date-time (its first ten characters).
QDate jourStocke(const std::optional<QString>& valeur)
{
    // A null becomes an empty text, fails the length test and ends in the same error as a
    // malformed date, so a column that may be null has to be tested first, as finLocation does.
    // "2024-05-17 14:30:00" gives 17 May 2024.
    const QString t = valeur.value_or(QString());
    const QDate d = t.size() >= 10 ? QDate::fromString(t.left(10), Qt::ISODate) : QDate();
    if (!d.isValid())
        throw ErreurMetier(QStringLiteral("Date illisible : ") + t);
    return d;
}

// A stored date-time as a plain calendar time: the company zone has no
// daylight saving, so the arithmetic runs in UTC whatever the workstation's zone.
QDateTime instantStocke(const QString& t)
{
    // The cut at 19 characters drops fractions of a second, and the T in place of the space gives
    // the ISO form: "2024-05-17 14:30:00.000" is read as "2024-05-17T14:30:00".
    QDateTime d = QDateTime::fromString(t.left(19).replace(u' ', u'T'), Qt::ISODate);
    if (!d.isValid() && t.size() == 10)
        d = QDateTime::fromString(t + QStringLiteral("T00:00:00"), Qt::ISODate);
    if (!d.isValid())
        throw ErreurMetier(QStringLiteral("Date illisible : ") + t);
    // Relabels the same clock reading as UTC without converting it: 14:30 stays 14:30 and compares
    // directly with the bounds that minuit builds.
    d.setTimeZone(QTimeZone::utc());
    return d;
}

QDateTime minuit(const QDate& jour)
{
    // UTC as in instantStocke; bounds in the workstation's zone would shift the minutes counted by
    // occupationPrevue by that zone's offset.
    return QDateTime(jour, QTime(0, 0), QTimeZone::utc());
}

QString nomOuVide(const Ligne& l, QStringView colonne)
{
    return l.valeur(colonne).value_or(QString());
}

QString nomBien(const Ligne& l)
{
    // The name comes through a LEFT JOIN and is null when no property matches; the label then
    // reads "Bien" instead of starting with a bare dash.
    const QString n = nomOuVide(l, u"bnom");
    return n.isEmpty() ? QStringLiteral("Bien") : n;
}

QVariantMap bornesGrille(const QDate& mois)
{
    // Both bounds are days of the grid itself. :f suits the columns compared as plain dates; for
    // stays the callers add :apres, the day after, with a strict comparison, because "2024-06-02
    // 15:00:00" is greater than "2024-06-02".
    return {{"d", formaterDateIso(ServiceIndicateursImmo::debutGrilleMois(mois))},
            {"f", formaterDateIso(ServiceIndicateursImmo::finGrilleMois(mois))}};
}

// The event on its days, clipped to the grid.
void placer(EvenementsParJour& jours, const QDate& mois, QDate debut, QDate fin, const EvenementCalendrier& e)
{
    // Clipping keeps the day loop short for long leases and keeps days outside the view out of the
    // map. In May 2024 the grid runs from 29 April to 2 June, so a stay from 20 April to 3 May is
    // filed on five days, 29 April to 3 May. An event wholly outside ends with debut after fin and
    // adds nothing.
    debut = std::max(debut, ServiceIndicateursImmo::debutGrilleMois(mois));
    fin = std::min(fin, ServiceIndicateursImmo::finGrilleMois(mois));
    ServiceIndicateursImmo::ajouterEvenementSurPeriode(jours, debut, fin, e);
}

// A lease runs to its end date, or to the grid's last day without one.
QDate finLocation(const Ligne& l, const QDate& mois)
{
    return l.estNul(u"date_fin") ? ServiceIndicateursImmo::finGrilleMois(mois) : jourStocke(l.valeur(u"date_fin"));
}

} // namespace

ServiceIndicateursImmo::ServiceIndicateursImmo(BaseDonnees& base, Horloge horloge)
    : ServiceIndicateurs(base), base_(base), horloge_(std::move(horloge))
{
}

QDate ServiceIndicateursImmo::dateDuJour() const
{
    // The injected clock wins and saves the query. Nothing is cached: indicateursImmo and the two
    // forecasts it calls each ask for the day themselves.
    if (horloge_)
        return horloge_();
    return jourStocke(base_.requete(QStringLiteral("SELECT CURDATE() AS d")).first().valeur(u"d"));
}

double ServiceIndicateursImmo::somme(const QString& sql, const QVariantMap& parametres) const
{
    const Lignes l = base_.requete(sql, parametres);
    // The query must name its result s. No row or a null sum counts as 0, while a text that is not
    // a number raises an error, so a broken figure can't pass for an empty one.
    if (l.isEmpty() || l.first().estNul(u"s"))
        return 0;
    bool ok = false;
    const double s = l.first().texte(u"s").trimmed().toDouble(&ok);
    if (!ok)
        throw ErreurMetier(QStringLiteral("Nombre illisible : ") + l.first().texte(u"s"));
    return s;
}

IndicateursImmo ServiceIndicateursImmo::indicateursImmo(ServiceAlertesVehicules& alertes) const
{
    exigerDroit(droitTableauBord);
    // The day is read once here and shared by the counts and alerts below. :demain makes "today" a
    // half-open range, which keeps arrivals and departures at any hour of the day.
    const QDate jour = dateDuJour();
    const QVariantMap j{{"j", formaterDateIso(jour)}, {"demain", formaterDateIso(jour.addDays(1))}};
    IndicateursImmo r;
    const int chambres = compter(QStringLiteral("SELECT COUNT(*) AS n FROM im_chambres"));
    const int prises = compter(QStringLiteral("SELECT COUNT(*) AS n FROM im_chambres WHERE statut IN ('occupee','reservee')"));
    // Every document of the calendar month but the cancelled ones, whatever its type.
    r.caMois = somme(QStringLiteral("SELECT COALESCE(SUM(montant_ttc), 0) AS s FROM im_factures WHERE statut <> 'annulee' "
                                    "AND date_emission >= :debut AND date_emission < :fin"),
                     {{"debut", formaterDateIso(QDate(jour.year(), jour.month(), 1))},
                      {"fin", formaterDateIso(QDate(jour.year(), jour.month(), 1).addMonths(1))}});
    // Occupied and reserved rooms over all rooms, active or not: 7 of 12 gives 58.3. Without rooms
    // the rate is 0, which also avoids a division by zero. occupationPrevue measures against
    // another capacity, so the two percentages are not directly comparable.
    r.tauxOccupation = chambres == 0 ? 0 : arrondir(double(prises) * 100.0 / chambres, 1);
    r.sejoursEnCours = compter(QStringLiteral("SELECT COUNT(*) AS n FROM im_reservations WHERE statut = 'checkin'"));
    r.arriveesDuJour = compter(QStringLiteral("SELECT COUNT(*) AS n FROM im_reservations WHERE statut IN ('confirmee','en_attente') "
                                              "AND date_arrivee_prevue >= :j AND date_arrivee_prevue < :demain"),
                               j);
    // Departures count stays already checked in, whereas arrivals count those still confirmed or
    // waiting; a guest who has checked in therefore leaves the arrivals figure.
    r.departsDuJour = compter(QStringLiteral("SELECT COUNT(*) AS n FROM im_reservations WHERE statut = 'checkin' "
                                             "AND date_depart_prevue >= :j AND date_depart_prevue < :demain"),
                              j);
    r.locationsActives = compter(QStringLiteral("SELECT COUNT(*) AS n FROM im_locations WHERE statut = 'actif'"));
    r.echeancesImpayees = compter(QStringLiteral(
        "SELECT COUNT(*) AS n FROM im_echeances_loyer WHERE statut IN ('impayee','en_retard','partielle')"));
    r.maintenancesOuvertes = compter(QStringLiteral(
        "SELECT COUNT(*) AS n FROM im_maintenances WHERE statut IN ('demande','planifiee','en_cours')"));
    r.occupationPrevue = occupationPrevue();
    r.revenusPrevus = revenusPrevus();
    // Both ends of BETWEEN are included, so a licence expiring today or in exactly 30 days is
    // listed. One that expired yesterday or has no expiry date is not.
    r.permisExpirant = base_.requete(QStringLiteral("SELECT nom, prenom, date_expiration_permis FROM im_chauffeurs "
                                                    "WHERE date_expiration_permis BETWEEN :j AND :fin "
                                                    "AND statut IN ('disponible','en_mission') ORDER BY date_expiration_permis"),
                                     {{"j", formaterDateIso(jour)}, {"fin", formaterDateIso(jour.addDays(30))}});
    r.assurancesExpirant = alertes.assurancesExpirant(jour);
    r.visitesExpirant = alertes.visitesTechniquesExpirant(jour);
    return r;
}

double ServiceIndicateursImmo::occupationPrevue() const
{
    exigerDroit(droitTableauBord);
    const QDate jour = dateDuJour();
    const QDateTime debut = minuit(jour);
    const QDateTime fin = minuit(jour.addDays(30));
    // Rooms must be active; vehicles count through their property row, unless it is sold. The
    // result is the number of units that could each be booked for 30 days.
    const int capacite = compter(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM im_chambres WHERE actif = 1) + (SELECT COUNT(*) FROM im_vehicules v "
        "JOIN im_biens b ON b.id = v.bien_id WHERE b.statut <> 'vendu') AS n"));
    if (capacite == 0)
        return 0;
    // Strict comparisons on both sides keep the stays that overlap the window: one that began last
    // week and is still running counts, one that left at midnight today doesn't.
    const Lignes sejours = base_.requete(
        QStringLiteral("SELECT date_arrivee_prevue AS a, date_depart_prevue AS d FROM im_reservations "
                       "WHERE statut NOT IN ('annulee','no_show') AND date_arrivee_prevue < :f AND date_depart_prevue > :d"),
        {{"d", formaterDateIso(jour)}, {"f", formaterDateIso(jour.addDays(30))}});
    qint64 minutes = 0;
    for (const Ligne& s : sejours) {
        // Only the part of the stay inside the window counts. With today 1 June, a stay from 30
        // May 14:00 to 4 June 12:00 is cut to start on 1 June at 00:00 and gives 3.5 days, or 5040
        // minutes.
        const QDateTime a = std::max(instantStocke(s.texte(u"a")), debut);
        const QDateTime d = std::min(instantStocke(s.texte(u"d")), fin);
        const qint64 m = a.secsTo(d) / 60;
        // Reversed dates give a negative length; adding it would take time away from the other
        // stays.
        if (m > 0)
            minutes += m;
    }
    // Minutes become days (1440 each) and are set against capacity times 30 days. Those 5040
    // minutes with 10 units give 3.5 / 300, shown as 1.2 percent. Stays that overlap on one unit
    // can exceed the capacity, hence the cap at 100.
    const double taux = double(minutes) / 1440.0 / (double(capacite) * 30.0) * 100.0;
    return arrondir(std::min(taux, 100.0), 1);
}

double ServiceIndicateursImmo::revenusPrevus() const
{
    exigerDroit(droitTableauBord);
    const QDate jour = dateDuJour();
    const QVariantMap p{{"d", formaterDateIso(jour)}, {"f", formaterDateIso(jour.addDays(30))}};
    // A date-time on the last day after midnight lies beyond :f, as the database compares them.
    const double sejours = somme(QStringLiteral("SELECT COALESCE(SUM(montant_total), 0) AS s FROM im_reservations "
                                                "WHERE statut NOT IN ('annulee','no_show') AND date_arrivee_prevue BETWEEN :d AND :f"),
                                 p);
    // What remains to be paid on rents falling due from today on; one due before today is left out
    // even when its status is late. Stays, by contrast, count their full amount on the arrival
    // date, with no share by night.
    const double loyers = somme(QStringLiteral("SELECT COALESCE(SUM(montant - montant_paye), 0) AS s FROM im_echeances_loyer "
                                               "WHERE statut IN ('a_venir','impayee','partielle','en_retard') "
                                               "AND date_echeance BETWEEN :d AND :f"),
                                p);
    return arrondir(sejours + loyers, 2);
}

QDate ServiceIndicateursImmo::debutGrilleMois(const QDate& mois)
{
    const QDate premier(mois.year(), mois.month(), 1);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. 1 May 2024 is a Wednesday (3), so the grid
    // starts 2 days earlier, on 29 April; a month starting on a Monday moves by 0.
    return premier.addDays(1 - premier.dayOfWeek());
}

QDate ServiceIndicateursImmo::finGrilleMois(const QDate& mois)
{
    const QDate dernier(mois.year(), mois.month(), mois.daysInMonth());
    // 31 May 2024 is a Friday (5), so 2 days are added and the grid ends on Sunday 2 June.
    return dernier.addDays(7 - dernier.dayOfWeek());
}

void ServiceIndicateursImmo::ajouterEvenementSurPeriode(EvenementsParJour& jours, const QDate& debut, const QDate& fin,
                                                        const EvenementCalendrier& e)
{
    // An invalid date sorts before any valid one and stays invalid after addDays, so without the
    // isValid test an invalid start would loop forever.
    for (QDate d = debut; d.isValid() && d <= fin; d = d.addDays(1))
        jours[formaterDateIso(d)].append(e);
}

QList<SemaineCalendrier> ServiceIndicateursImmo::semainesDuMois(const QDate& mois, const EvenementsParJour& jours)
{
    QList<SemaineCalendrier> semaines;
    SemaineCalendrier semaine;
    const QDate fin = finGrilleMois(mois);
    for (QDate d = debutGrilleMois(mois); d <= fin; d = d.addDays(1)) {
        // The grid spills less than a week over each side, so comparing month numbers is enough to
        // mark the outside days. value returns an empty list for a day without events and leaves
        // the map as it is.
        semaine.append({d, d.month() != mois.month(), jours.value(formaterDateIso(d))});
        // The grid ends on a Sunday, so the last week is pushed here too and none is left over
        // after the loop. May 2024 gives 35 days in 5 weeks.
        if (d.dayOfWeek() == Qt::Sunday) {
            semaines.append(semaine);
            semaine.clear();
        }
    }
    return semaines;
}

QList<SemaineCalendrier> ServiceIndicateursImmo::calendrierOccupation(const QDate& mois) const
{
    exigerDroit(droitTableauBord);
    QVariantMap p = bornesGrille(mois);
    p.insert(QStringLiteral("apres"), formaterDateIso(finGrilleMois(mois).addDays(1)));
    const Lignes sejours = base_.requete(
        QStringLiteral("SELECT r.statut, r.date_arrivee_prevue AS a, r.date_depart_prevue AS d, b.nom AS bnom, c.nom AS cnom "
                       "FROM im_reservations r LEFT JOIN im_biens b ON b.id = r.bien_id LEFT JOIN clients c ON c.id = r.client_id "
                       "WHERE r.statut <> 'annulee' AND r.date_arrivee_prevue < :apres AND r.date_depart_prevue >= :d "
                       "ORDER BY r.date_arrivee_prevue, r.id"),
        p);
    // A lease without an end date matches as soon as it has started by the grid's last day;
    // finLocation then stretches it to that day.
    const Lignes locations = base_.requete(
        QStringLiteral("SELECT l.statut, l.date_debut, l.date_fin, b.nom AS bnom, c.nom AS cnom FROM im_locations l "
                       "LEFT JOIN im_biens b ON b.id = l.bien_id LEFT JOIN clients c ON c.id = l.client_id "
                       "WHERE l.statut <> 'annule' AND l.date_debut <= :f AND (l.date_fin IS NULL OR l.date_fin >= :d) "
                       "ORDER BY l.date_debut, l.id"),
        p);
    EvenementsParJour jours;
    // Stays are placed before leases, so within a day cell they come first, each kind in order of
    // its start. The departure day is filled as well as the nights before it.
    for (const Ligne& r : sejours)
        placer(jours, mois, jourStocke(r.valeur(u"a")), jourStocke(r.valeur(u"d")),
               {QStringLiteral("reservation"), nomBien(r) + QStringLiteral(" - ") + nomOuVide(r, u"cnom"), r.valeur(u"statut")});
    for (const Ligne& l : locations)
        placer(jours, mois, jourStocke(l.valeur(u"date_debut")), finLocation(l, mois),
               {QStringLiteral("location"), nomBien(l) + QStringLiteral(" - ") + nomOuVide(l, u"cnom"), l.valeur(u"statut")});
    return semainesDuMois(mois, jours);
}

QList<PlanningChauffeur> ServiceIndicateursImmo::planningChauffeurs(const QDate& mois) const
{
    exigerDroit(droitTableauBord);
    // The count of vehicles assigned to the driver travels with the row as attitres and decides
    // below whether attitreMobilise is worked out at all.
    const Lignes chauffeurs = base_.requete(QStringLiteral(
        "SELECT ch.*, (SELECT COUNT(*) FROM im_vehicules v WHERE v.chauffeur_attitre_id = ch.id) AS attitres "
        "FROM im_chauffeurs ch ORDER BY ch.nom, ch.id"));
    if (chauffeurs.isEmpty())
        return {};
    QVariantMap p = bornesGrille(mois);
    p.insert(QStringLiteral("apres"), formaterDateIso(finGrilleMois(mois).addDays(1)));
    // One query per kind of event covers all the drivers, and the rows are shared out in memory
    // afterwards. Unlike the occupancy calendar, this view leaves out no-shows and expired stays.
    const Lignes missions = base_.requete(
        QStringLiteral("SELECT r.chauffeur_id, r.statut, r.date_arrivee_prevue AS a, r.date_depart_prevue AS d, b.nom AS bnom, "
                       "c.nom AS cnom FROM im_reservations r LEFT JOIN im_biens b ON b.id = r.bien_id "
                       "LEFT JOIN clients c ON c.id = r.client_id WHERE r.chauffeur_id IS NOT NULL "
                       "AND r.statut NOT IN ('annulee','no_show','expiree') AND r.date_arrivee_prevue < :apres "
                       "AND r.date_depart_prevue >= :d ORDER BY r.date_arrivee_prevue, r.id"),
        p);
    const Lignes locations = base_.requete(
        QStringLiteral("SELECT l.chauffeur_id, l.statut, l.date_debut, l.date_fin, b.nom AS bnom, c.nom AS cnom "
                       "FROM im_locations l LEFT JOIN im_biens b ON b.id = l.bien_id LEFT JOIN clients c ON c.id = l.client_id "
                       "WHERE l.chauffeur_id IS NOT NULL AND l.statut IN ('actif','en_attente') AND l.date_debut <= :f "
                       "AND (l.date_fin IS NULL OR l.date_fin >= :d) ORDER BY l.date_debut, l.id"),
        p);
    const Lignes ventes = base_.requete(
        QStringLiteral("SELECT v.chauffeur_id, v.date_vente, c.nom AS cnom FROM im_ventes_vehicules v "
                       "LEFT JOIN clients c ON c.id = v.client_id WHERE v.chauffeur_id IS NOT NULL AND v.statut <> 'annulee' "
                       "AND v.date_vente >= :d AND v.date_vente <= :f ORDER BY v.date_vente, v.id"),
        p);
    const Lignes conges = base_.requete(QStringLiteral("SELECT employe_id, date_debut, date_fin FROM rh_demandes_conge "
                                                       "WHERE statut = 'validee' AND date_debut <= :f AND date_fin >= :d "
                                                       "ORDER BY date_debut, id"),
                                        p);

    // Rows of each driver (or employee), in their query order.
    auto parCle = [](const Lignes& lignes, QStringView colonne) {
        // The lists hold pointers into the query results, so those results must stay alive and
        // unchanged until the driver loop is over; they are const locals of this method for that
        // reason.
        QHash<QString, QList<const Ligne*>> r;
        for (const Ligne& l : lignes)
            r[l.texte(colonne)].append(&l);
        return r;
    };
    const auto missionsDe = parCle(missions, u"chauffeur_id");
    const auto locationsDe = parCle(locations, u"chauffeur_id");
    const auto ventesDe = parCle(ventes, u"chauffeur_id");
    const auto congesDe = parCle(conges, u"employe_id");
    // Written with the same formatter as the keys of jours, so that the lookup below can match.
    const QString aujourdhui = formaterDateIso(dateDuJour());

    QList<PlanningChauffeur> planning;
    planning.reserve(chauffeurs.size());
    for (const Ligne& ch : chauffeurs) {
        const QString id = ch.texte(u"id");
        EvenementsParJour jours;
        for (const Ligne* r : missionsDe.value(id))
            placer(jours, mois, jourStocke(r->valeur(u"a")), jourStocke(r->valeur(u"d")),
                   {QStringLiteral("reservation"),
                    QStringLiteral("Mission - ") + nomBien(*r) + QStringLiteral(" - ") + nomOuVide(*r, u"cnom"), r->valeur(u"statut")});
        for (const Ligne* l : locationsDe.value(id))
            placer(jours, mois, jourStocke(l->valeur(u"date_debut")), finLocation(*l, mois),
                   {QStringLiteral("location"),
                    QStringLiteral("Location - ") + nomBien(*l) + QStringLiteral(" - ") + nomOuVide(*l, u"cnom"), l->valeur(u"statut")});
        for (const Ligne* v : ventesDe.value(id)) {
            const QDate jour = jourStocke(v->valeur(u"date_vente"));
            placer(jours, mois, jour, jour, {QStringLiteral("vente"), QStringLiteral("Livraison vente - ") + nomOuVide(*v, u"cnom"), {}});
        }
        // Leave is recorded against the employee, not the driver, so a driver not linked to an
        // employee shows none.
        if (!ch.estNul(u"employe_id")) {
            for (const Ligne* c : congesDe.value(ch.texte(u"employe_id")))
                placer(jours, mois, jourStocke(c->valeur(u"date_debut")), jourStocke(c->valeur(u"date_fin")),
                       {QStringLiteral("conge"), QStringLiteral("Congé"), {}});
        }
        PlanningChauffeur pc{ch, semainesDuMois(mois, jours), false};
        if (lireEntier(ch.valeur(u"attitres")) >= 1) {
            // jours holds the days of the displayed grid, so a month whose grid doesn't include
            // today leaves the flag false. Sales and leave don't set it either: only a stay or a
            // lease does.
            const QList<EvenementCalendrier> duJour = jours.value(aujourdhui);
            pc.attitreMobilise = std::any_of(duJour.begin(), duJour.end(), [](const EvenementCalendrier& e) {
                return e.type == QLatin1String("reservation") || e.type == QLatin1String("location");
            });
        }
        planning.append(std::move(pc));
    }
    return planning;
}
