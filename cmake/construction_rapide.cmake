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

# Sources kept out of the module's batches: each defines a file-local helper
# or constant named like one of another source of its module, or a name that
# another source's header makes ambiguous. A source followed by ":N" is
# compiled with the other sources of its module numbered N, in a batch of
# their own, whose names do not clash; a source without a number is compiled
# alone. A new source whose batch fails with "redefinition" or "is ambiguous"
# renames its helper or joins this list; a source leaves it once its names
# are its own.
set(CORVELLE_HORS_LOTS
  accounting/services/service_comptabilite.cpp:2
  accounting/services/service_etats_financiers.cpp:2
  accounting/services/service_exercices.cpp:1
  accounting/services/service_immobilisations.cpp:1
  accounting/services/service_indicateurs_rapports.cpp
  accounting/services/service_modeles_etats_financiers.cpp:2
  admin/services/consultation_journaux.cpp:1
  admin/services/service_utilisateurs.cpp:1
  catalogue/ecrans/ecran_prix_par_contexte.cpp:1
  catalogue/services/service_contextes_vente.cpp
  catalogue/services/service_promotions.cpp:1
  catalogue/services/service_referentiels_produit.cpp:1
  core/langue/fichier_qm.cpp
  dashboards/ecrans/ecran_tableau_decisionnel.cpp:1
  dashboards/ecrans/graphiques_ventes.cpp:1
  hr/paie/service_prets_avances.cpp:1
  hr/services/service_cachet_signature.cpp:1
  hr/services/service_conges.cpp
  hr/services/service_contrats.cpp:1
  hr/services/service_elements_paie.cpp
  hr/services/service_notes_frais.cpp
  hr/services/service_presences.cpp
  hr/services/service_recrutement.cpp
  hr/services/service_redaction_contrat.cpp:1
  kit/composants/filtre_lignes.cpp
  projects/service_budgets.cpp
  projects/service_centres_couts.cpp
  projects/service_objectifs.cpp
  projects/service_taches.cpp
  realestate/ecrans/dialogue_location.cpp:1
  realestate/ecrans/ecran_locations.cpp:1
  realestate/ecrans/ecran_proprietaires.cpp
  realestate/ecrans/ecran_reservations_immo.cpp
  realestate/ecrans/ecran_vehicules.cpp
  realestate/ecrans/ecran_ventes_immo.cpp:2
  realestate/services/cycle_reservations.cpp
  realestate/services/paiements_locations.cpp:2
  realestate/services/service_alertes_vehicules.cpp
  realestate/services/service_exploitation_immo.cpp:1
  realestate/services/service_fiches_vehicules.cpp:2
  realestate/services/service_proprietaires.cpp
  realestate/services/service_ventes_immo.cpp:1
  realestate/services/suivi_locations.cpp
  restaurant/ecrans/ecran_caisse_resto.cpp:1
  restaurant/ecrans/ecran_preparations.cpp:1
  restaurant/ecrans/ecran_tables.cpp:3
  restaurant/services/service_caisse_resto.cpp:2
  restaurant/services/service_caisse_resto_tables.cpp:3
  restaurant/services/service_commandes_clients.cpp:1
  restaurant/services/service_compositions.cpp
  restaurant/services/service_preparations.cpp:3
  restaurant/services/service_reservations.cpp:1
  restaurant/services/service_tables.cpp:2
  sales/services/document_devis.cpp:1
  sales/services/service_clients.cpp
  sales/services/service_devis.cpp
  sales/services/service_ventes_directes.cpp:1
  settings/ecrans/onglet_precommandes.cpp:1
  settings/services/service_fidelite.cpp
  settings/services/service_moyens_paiement.cpp:1
  settings/services/service_societe_devises.cpp
  settings/services/service_societe_magasins.cpp
  settings/services/service_types_caisse.cpp
  till/journees/ecrans/ecran_sessions_caisse.cpp:1
  till/journees/ecrans/ecran_versements.cpp:2
  till/journees/services/service_regularisations_cloture.cpp:1
  till/services/moteur_promotions.cpp:1
  till/services/service_panier_caisse.cpp
  till/services/service_panier_precommandes.cpp
  till/services/service_panier_tarifs.cpp:1
  till/services/stock_caisse.cpp
  till/services/validation_vente_caisse.cpp:2
  treasury/ecrans/dialogue_guichet.cpp:2
  treasury/ecrans/ecran_creances_dettes.cpp:3
  treasury/services/recu_reglement.cpp:1
  treasury/services/service_depenses.cpp:3
  treasury/services/service_paiements.cpp:1
  treasury/services/service_tresorerie.cpp:1
  treasury/services/sessions_guichet.cpp
  treasury/services/transferts_tresorerie.cpp:2)

# corvelle_module_accelere(<target>): batches and precompiled headers for a module library.
function(corvelle_module_accelere cible)
  if(CORVELLE_LOTS)
    # Batches of 8 in source order, and the numbered batches of the sources kept out.
    set(hors "")
    foreach(entree ${CORVELLE_HORS_LOTS})
      string(REGEX MATCH "^([^:]+)(:([0-9]+))?$" _ "${entree}")
      set(lot_hors_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
      list(APPEND hors "${CMAKE_MATCH_1}")
    endforeach()
    set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    get_target_property(sources ${cible} SOURCES)
    set(rang 0)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      file(RELATIVE_PATH relatif "${PROJECT_SOURCE_DIR}/app" "${source}")
      if(relatif IN_LIST hors)
        if(lot_hors_${relatif})
          set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "a_part_${lot_hors_${relatif}}")
        endif()
      else()
        math(EXPR lot "${rang} / 8")
        set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "lot_${lot}")
        math(EXPR rang "${rang} + 1")
      endif()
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
