# Installation on Windows: one folder holding gmvin.exe, gmvin-batch.exe and the decode table
# gmvin.ini side by side, since the programs look for the table beside themselves, plus the
# README. scripts/build-windows zips it and makes the installer from it.
install(TARGETS ${GMVIN_PROGRAMS} RUNTIME DESTINATION .)
install(FILES data/gmvin.ini README.md DESTINATION .)
