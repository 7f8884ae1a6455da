# Sources of the host shared by the program's build and the Windows cross
# build, relative to host/.
set(HOTE_SOURCES_NOYAU
  noyau/conversion_utf8.cpp
  noyau/echelle_dpi.cpp
  noyau/fenetre_hote.cpp
  noyau/theme_fenetre.cpp
  noyau/win32_window.cpp)
set(HOTE_SOURCES_PLATEFORME
  plateforme/console_win.cpp
  plateforme/impression_brute_win.cpp
  plateforme/ligne_commande_win.cpp
  plateforme/plein_ecran_win.cpp
  plateforme/systeme_fenetres_win.cpp
  plateforme/theme_fenetre_win.cpp
  plateforme/vue_enfant_win.cpp)
set(HOTE_BIBLIOTHEQUES_PLATEFORME dwmapi shcore ole32 shell32 user32 gdi32 advapi32 winspool)
# The Windows entry: linked with the engine of the program, or with the test engine.
set(HOTE_SOURCES_ENTREE_WINDOWS
  main.cpp
  plateforme/hote_win.cpp)
