; The Windows installer, made by scripts/build-windows:
;   makensis -DVERSION=1.2.0.5 -DARCH=x86_64 -DSTAGE=<folder with the files> -DOUTFILE=<setup.exe>
; Installs gmvin.exe, gmvin-batch.exe, gmvin.ini and the README into one folder, since the
; programs look for the table beside themselves. A gmvin.ini that is already there is never
; overwritten (it may hold the user's edits), and the uninstaller leaves it in place.
Unicode true
!include "MUI2.nsh"
!include "x64.nsh"

Name "gmvin ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
!if "${ARCH}" == "x86_64"
  InstallDir "$PROGRAMFILES64\gmvin"
!else
  InstallDir "$PROGRAMFILES\gmvin"
!endif
InstallDirRegKey HKLM "Software\Quendrax\gmvin" "InstallDir"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "gmvin"
VIAddVersionKey "CompanyName" "Quendrax"
VIAddVersionKey "FileDescription" "gmvin ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Quendrax"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !if "${ARCH}" == "x86_64"
    ${IfNot} ${RunningX64}
      MessageBox MB_OK|MB_ICONSTOP "This is the 64-bit gmvin; use the 32-bit (i686) setup."
      Abort
    ${EndIf}
    SetRegView 64
  !endif
FunctionEnd

Section "gmvin"
  SetOutPath "$INSTDIR"
  File "${STAGE}/gmvin.exe"
  File "${STAGE}/gmvin-batch.exe"
  File "${STAGE}/README.md"
  ; The decode table only when there is none yet: an edited table stays as it is.
  SetOverwrite off
  File "${STAGE}/gmvin.ini"
  SetOverwrite on
  CreateShortcut "$SMPROGRAMS\Quendrax VIN Decoder.lnk" "$INSTDIR\gmvin.exe"
  WriteRegStr HKLM "Software\Quendrax\gmvin" "InstallDir" "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\gmvin" "DisplayName" "gmvin (Quendrax VIN Decoder)"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\gmvin" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\gmvin" "Publisher" "Quendrax"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\gmvin" "UninstallString" '"$INSTDIR\uninstall.exe"'
SectionEnd

Section "Uninstall"
  !if "${ARCH}" == "x86_64"
    SetRegView 64
  !endif
  Delete "$INSTDIR\gmvin.exe"
  Delete "$INSTDIR\gmvin-batch.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Quendrax VIN Decoder.lnk"
  ; gmvin.ini stays: it may hold the user's edits. The folder goes only when it is empty.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\gmvin"
  DeleteRegKey HKLM "Software\Quendrax\gmvin"
SectionEnd
