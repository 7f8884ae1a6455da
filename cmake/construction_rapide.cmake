# The Qt and standard headers that most sources of app/ include, precompiled
# once and reused by every module library (they all share the core's flags
# and definitions, QT_NO_KEYWORDS included). A target of their own builds
# them: it waits for no moc nor translation step, so the first build
# compiles them while moc runs. Our own headers stay out:
# the precompiled header is read as a system header, which would hide their
# warnings.
set(CORVELLE_ENTETES_COMMUNS
  "<algorithm>" "<cmath>" "<functional>" "<memory>" "<optional>" "<stdexcept>" "<utility>"
  "<QByteArray>" "<QCoreApplication>" "<QDate>" "<QDateTime>" "<QDir>" "<QFile>" "<QHash>" "<QJsonArray>"
  "<QJsonDocument>" "<QJsonObject>" "<QList>" "<QMap>" "<QMutex>" "<QObject>" "<QPair>" "<QPointer>"
  "<QRegularExpression>" "<QSet>" "<QString>" "<QStringList>" "<QThreadPool>" "<QTimer>" "<QVariant>"
  "<QColor>" "<QIcon>" "<QMouseEvent>" "<QPainter>"
  "<QApplication>" "<QCheckBox>" "<QComboBox>" "<QDialog>" "<QFrame>" "<QGridLayout>" "<QHBoxLayout>" "<QLabel>"
  "<QLineEdit>" "<QPushButton>" "<QScrollArea>" "<QStackedWidget>" "<QToolButton>" "<QVBoxLayout>" "<QWidget>")

# Ninja already runs the moc steps of the targets side by side: one moc at a
# time per step, instead of one per CPU of the machine, leaves a core to the
# precompiled header that every module's compilation waits for.
set(CMAKE_AUTOGEN_PARALLEL 1)

# Sources compiled alone, out of the batches: each defines a file-local helper
# or constant named like one of another source of its module, or a name that
# another source's header makes ambiguous. A new source whose batch fails with
# "redefinition" or "is ambiguous" renames its helper or joins this list; a
# source leaves it once its names are its own. The treasury's payments
# (service_paiements.cpp) stay alone for another reason: in a batch at -O1,
# GCC sees a false "may be used uninitialized" in the standard library's
# stable_sort of its unpaid groups.
set(CORVELLE_HORS_LOTS
  projects/services/service_budgets.cpp
  restaurant/ecrans/ecran_caisse_resto.cpp
  restaurant/ecrans/ecran_caisse_resto_commande.cpp
  restaurant/ecrans/ecran_caisse_resto_cuisine.cpp
  restaurant/ecrans/ecran_caisse_resto_menu.cpp
  restaurant/ecrans/ecran_caisse_resto_paiement.cpp
  restaurant/ecrans/ecran_caisse_resto_session.cpp
  restaurant/ecrans/ecran_caisse_resto_tables.cpp
  restaurant/services/service_caisse_resto.cpp
  restaurant/services/service_caisse_resto_commande.cpp
  restaurant/services/service_caisse_resto_cuisine.cpp
  restaurant/services/service_caisse_resto_tables.cpp
  sales/services/service_ventes_directes.cpp
  sales/services/service_ventes_directes_annulation.cpp
  sales/services/service_ventes_directes_lignes.cpp
  sales/services/service_ventes_directes_precommandes.cpp
  sales/services/service_ventes_directes_validation.cpp
  till/services/moteur_promotions.cpp
  till/services/moteur_promotions_categorie.cpp
  till/services/moteur_promotions_ecriture.cpp
  till/services/moteur_promotions_eligibilite.cpp
  till/services/moteur_promotions_lecture.cpp
  till/services/moteur_promotions_lots.cpp
  till/services/moteur_promotions_offerts.cpp
  till/services/moteur_promotions_outils.cpp
  till/services/moteur_promotions_reductions.cpp
  till/services/service_panier_caisse.cpp
  till/services/service_panier_precommandes.cpp
  till/services/service_panier_tarifs.cpp
  till/services/stock_caisse.cpp
  till/services/validation_vente_caisse.cpp
  till/services/validation_vente_caisse_effets.cpp
  till/services/validation_vente_caisse_enregistrement.cpp
  till/services/validation_vente_caisse_paiement.cpp
  till/services/validation_vente_caisse_stock.cpp
  treasury/services/service_paiements.cpp)

# corvelle_module_accelere(<target>): batches and precompiled headers for a module library.
function(corvelle_module_accelere cible)
  if(CORVELLE_LOTS)
    set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    foreach(source ${CORVELLE_HORS_LOTS})
      set_source_files_properties("${PROJECT_SOURCE_DIR}/app/${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  if(NOT CORVELLE_ENTETES_PRECOMPILEES)
    return()
  endif()
  if(NOT TARGET corvelle_entetes_communs)
    add_library(corvelle_entetes_communs OBJECT "${PROJECT_SOURCE_DIR}/cmake/entetes_communs.cpp")
    target_link_libraries(corvelle_entetes_communs PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
    target_compile_definitions(corvelle_entetes_communs PRIVATE QT_NO_KEYWORDS)
    set_target_properties(corvelle_entetes_communs PROPERTIES AUTOMOC OFF)
    target_precompile_headers(corvelle_entetes_communs PRIVATE ${CORVELLE_ENTETES_COMMUNS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CCACHE_PROGRAM)
      target_compile_options(corvelle_entetes_communs PRIVATE -fpch-preprocess)
    endif()
  endif()
  target_precompile_headers(${cible} REUSE_FROM corvelle_entetes_communs)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CCACHE_PROGRAM)
    # ccache hashes the precompiled header that the preprocessed source names.
    target_compile_options(${cible} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# Screen code (widgets, dialogs, the shell: about half of the sources) is
# compiled at -O1 where the build type asks for -O2, which takes about 9 % off
# a first build's compiler time. The list's cells and filter, which have a
# speed target, keep -O2, as do the services a benchmark drives (below).
option(CORVELLE_ECRANS_O1 "Screens, services that no benchmark drives, meta-object code and the host at -O1 where the build type uses -O2" ON)
set(CORVELLE_ECRANS_MOTIF "/app/([a-z_]+/)*(ecrans/|ecrans?_[a-z_]*\\.cpp$|dialogues?_[a-z_]*\\.cpp$)|/app/kit/composants/|/app/shell/")
set(CORVELLE_ECRANS_O2 kit/composants/filtre_lignes.cpp kit/composants/liste_paginee.cpp kit/composants/liste_standard.cpp)
# The services that no benchmark of bench/ drives, neither directly nor
# through what it calls (settings, treasury, documents and PDF layout, admin
# tooling, HR records...): -O1 too, about 5 % less compiler time. A service
# that a benchmark starts to call leaves this list. The cash book
# (service_brouillard_caisse.cpp) stays out: at -O1 the compiler sees a
# false "may be used uninitialized" in the standard library's stable_sort of
# its movements.
set(CORVELLE_SERVICES_O1
  accounting/services/role_comptable.cpp accounting/services/service_bons_livraison.cpp
  accounting/services/service_clotures.cpp accounting/services/service_comptes_comptables.cpp
  accounting/services/service_declarations_tva.cpp accounting/services/service_immobilisations.cpp
  accounting/services/service_modeles_etats_financiers.cpp
  admin/dossier_prive.cpp admin/fichier_options_mysql.cpp admin/services/catalogue_droits.cpp
  admin/services/consultation_journaux.cpp admin/services/droits_administration.cpp
  admin/services/planificateur_sauvegarde.cpp admin/services/service_groupes.cpp
  admin/services/service_sauvegardes.cpp admin/services/service_sauvegardes_dumps.cpp
  admin/services/service_sauvegardes_fichiers.cpp admin/services/service_sauvegardes_poste.cpp
  admin/services/service_sauvegardes_programmes.cpp admin/services/service_sauvegardes_restauration.cpp
  admin/services/service_utilisateurs.cpp
  catalogue/services/etiquettes_pdf.cpp catalogue/services/service_contextes_vente.cpp
  catalogue/services/service_etiquettes.cpp catalogue/services/service_referentiels_produit.cpp
  core/langue/texte_traduit.cpp core/session/stockage_canal.cpp core/valeurs/decodage.cpp
  hr/paie/service_declarations.cpp hr/paie/service_espace_employe.cpp hr/paie/service_prets_avances.cpp
  hr/paie/service_referentiel_paie.cpp hr/services/service_affectations.cpp
  hr/services/service_cachet_signature.cpp hr/services/service_contrats.cpp hr/services/service_dossiers_rh.cpp
  hr/services/service_elements_paie.cpp hr/services/service_presences.cpp hr/services/service_promotions_rh.cpp
  hr/services/service_recrutement.cpp hr/services/service_redaction_contrat.cpp
  kit/documents/dessin_qr.cpp kit/documents/ecriture_docx.cpp kit/documents/ecriture_pdf.cpp
  kit/documents/ecriture_xlsx.cpp kit/documents/image_stockee.cpp kit/documents/processus.cpp
  kit/documents/service_documents.cpp kit/documents/signature_png.cpp kit/recherche_mots.cpp
  kit/texte_nombre_champ.cpp
  projects/ecrans/outils_ecrans_projets.cpp projects/services/service_referentiel_projet.cpp
  realestate/services/documents_immo.cpp realestate/services/pdf_facture_immo.cpp
  realestate/services/service_proprietaires.cpp realestate/services/service_ventes_immo.cpp
  reports/export_rapport_csv.cpp
  restaurant/services/qr_tables.cpp restaurant/services/service_commandes_web.cpp
  restaurant/services/service_preparations.cpp
  sales/services/cartes_fidelite.cpp sales/services/document_devis.cpp sales/services/service_devis.cpp
  settings/services/fidelite_client.cpp settings/services/service_fidelite.cpp
  settings/services/service_moyens_paiement.cpp settings/services/service_societe.cpp
  settings/services/service_societe_devises.cpp settings/services/service_societe_magasins.cpp
  settings/services/service_societe_taxes.cpp settings/services/service_types_caisse.cpp
  stock/services/bons_livraison.cpp stock/services/compteurs_achats.cpp stock/services/service_commandes.cpp
  stock/services/service_fournisseurs.cpp stock/services/service_mandats_inventaire.cpp
  till/journees/services/service_brouillard_periode.cpp
  till/journees/services/service_regularisations_cloture.cpp till/journees/services/service_versements.cpp
  till/services/service_scanner_distant.cpp till/services/service_tiroir_caisse.cpp
  treasury/services/outils_tresorerie.cpp treasury/services/porteurs_tresorerie.cpp
  treasury/services/recu_reglement.cpp treasury/services/service_depenses.cpp
  treasury/services/service_paiements.cpp treasury/services/service_tresorerie.cpp
  treasury/services/sessions_guichet.cpp treasury/services/transferts_tresorerie.cpp
)
# The build types whose flags end on -O2.
set(CORVELLE_CONFIGS_O2 "")
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REGEX MATCHALL "(^| )-O[0-9a-z]*" niveaux " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  list(LENGTH niveaux n)
  if(n GREATER 0)
    list(GET niveaux -1 niveau)
  else()
    set(niveau "")
  endif()
  if(niveau STREQUAL " -O2")
    list(APPEND CORVELLE_CONFIGS_O2 ${config})
  endif()
endforeach()
string(REPLACE ";" "," CORVELLE_CONFIGS_O2 "${CORVELLE_CONFIGS_O2}")

# corvelle_o1(<target>): the target's sources at -O1 where the build type uses
# -O2 (with CORVELLE_ECRANS_O1).
function(corvelle_o1 cible)
  if(CORVELLE_ECRANS_O1 AND CORVELLE_CONFIGS_O2)
    target_compile_options(${cible} PRIVATE $<$<CONFIG:${CORVELLE_CONFIGS_O2}>:-O1>)
  endif()
endfunction()

# corvelle_sources_ecrans(<variable> <sources>...): the screen sources and the
# services with no speed target, to compile at -O1.
function(corvelle_sources_ecrans variable)
  set(ecrans "")
  if(CORVELLE_ECRANS_O1 AND CORVELLE_CONFIGS_O2)
    foreach(source ${ARGN})
      string(REPLACE "${PROJECT_SOURCE_DIR}/app/" "" relatif "${source}")
      if(relatif IN_LIST CORVELLE_SERVICES_O1)
        list(APPEND ecrans "${source}")
      elseif(source MATCHES "\\.cpp$" AND source MATCHES "${CORVELLE_ECRANS_MOTIF}")
        if(NOT relatif IN_LIST CORVELLE_ECRANS_O2)
          list(APPEND ecrans "${source}")
        endif()
      endif()
    endforeach()
  endif()
  set(${variable} ${ecrans} PARENT_SCOPE)
endfunction()
