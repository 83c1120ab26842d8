# The installer's script: CMake's own NSIS template (its base, read from this
# CMake), changed only where no CPack variable reaches. Each change names
# the line of the base it stands at; a base without that line stops the
# build, rather than make an installer that lacks the change.
#   tarvolo_nsis_template(OUTPUT_DIR)   writes OUTPUT_DIR/NSIS.template.in

# `replacement` in place of `anchor` in the caller's `script`.
function(tarvolo_nsis_change anchor replacement)
    string(FIND "${script}" "${anchor}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${base} has no line \"${anchor}\": the installer's change there is lost")
    endif()
    string(REPLACE "${anchor}" "${replacement}" script "${script}")
    set(script "${script}" PARENT_SCOPE)
endfunction()

function(tarvolo_nsis_template output_dir)
    set(base "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in")
    file(READ "${base}" script)
    set(product "${TARVOLO_PRODUCT_NAME}")
    set(key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@")

    # GetSize, for the uninstall entry's size.
    tarvolo_nsis_change("  !include \"MUI.nsh\"\n" "  !include \"MUI.nsh\"\n  !include \"FileFunc.nsh\"\n")

    # The uninstaller's last page says what stays: the player's maps and
    # backups, in a folder of theirs.
    tarvolo_nsis_change("  !insertmacro MUI_UNPAGE_INSTFILES\n" "  !insertmacro MUI_UNPAGE_INSTFILES
  !define MUI_FINISHPAGE_TITLE \"$(UninstalledTitle)\"
  !define MUI_FINISHPAGE_TEXT \"$(KeptFiles)\"
  !insertmacro MUI_UNPAGE_FINISH\n")

    # The player's language: Spanish where Windows speaks it, English
    # elsewhere, with the texts of this installer in both. The finish page's
    # text is written into the page's INI file, where a line break is "\\r\\n".
    string(REGEX REPLACE "  !insertmacro MUI_LANGUAGE \"Afrikaans\"\n.*  !insertmacro MUI_LANGUAGE \"Welsh\"\n" "@TARVOLO_LANGUAGES@" script "${script}")
    tarvolo_nsis_change("@TARVOLO_LANGUAGES@" "  !insertmacro MUI_LANGUAGE \"Spanish\"

  LangString WelcomeTitle \${LANG_ENGLISH} \"Welcome to ${product}\"
  LangString WelcomeTitle \${LANG_SPANISH} \"Bienvenido a ${product}\"
  LangString InstalledTitle \${LANG_ENGLISH} \"${product} is installed\"
  LangString InstalledTitle \${LANG_SPANISH} \"${product} ya está instalado\"
  LangString UninstalledTitle \${LANG_ENGLISH} \"${product} is removed\"
  LangString UninstalledTitle \${LANG_SPANISH} \"${product} ya está desinstalado\"
  LangString ReadmeFile \${LANG_ENGLISH} \"README.txt\"
  LangString ReadmeFile \${LANG_SPANISH} \"LEEME.txt\"
  LangString ShowReadme \${LANG_ENGLISH} \"Open README.txt\"
  LangString ShowReadme \${LANG_SPANISH} \"Abrir LEEME.txt\"
  LangString RunTool \${LANG_ENGLISH} \"Run ${product}\"
  LangString RunTool \${LANG_SPANISH} \"Ejecutar ${product}\"
  LangString KeptFiles \${LANG_ENGLISH} \"${product} has been removed.\\r\\n\\r\\nYour chants maps and backups (Tarvolo.bak) stay in Documents\\\\${product}; the tables kept to go back, in %LOCALAPPDATA%\\\\${product}. Delete those folders if you no longer want them.\"
  LangString KeptFiles \${LANG_SPANISH} \"${product} se ha desinstalado.\\r\\n\\r\\nSus mapas de cánticos y copias de seguridad (Tarvolo.bak) siguen en Documentos\\\\${product}; las tablas guardadas para volver atrás, en %LOCALAPPDATA%\\\\${product}. Borre esas carpetas si ya no los quiere.\"
  LangString CloseTool \${LANG_ENGLISH} \"${product} is open. Close its window (and the command-line tool, if it runs), then press Retry; Cancel stops the installation.\"
  LangString CloseTool \${LANG_SPANISH} \"${product} está abierto. Cierre su ventana (y la herramienta de línea de órdenes, si la usa) y pulse Reintentar; Cancelar detiene la instalación.\"
  LangString UninstallLink \${LANG_ENGLISH} \"Uninstall ${product}\"
  LangString UninstallLink \${LANG_SPANISH} \"Desinstalar ${product}\"

;--------------------------------
; The finish page's \"Run\": the tool with the player's own rights, through
; Explorer, not elevated as the installer runs.
Function RunToolAsPlayer
  Exec '\"$WINDIR\\explorer.exe\" \"$INSTDIR\\tarvolo-chants-tool.exe\"'
FunctionEnd
")

    # The uninstall entry's numbers as numbers, as Apps & features reads them,
    # its size in KiB among them.
    tarvolo_nsis_change("  Push \"NoRepair\"\n  Push \"1\"\n  Call ConditionalAddToRegistry\n"
           "  WriteRegDWORD SHCTX \"${key}\" \"NoRepair\" 1
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"${key}\" \"EstimatedSize\" \"$0\"\n")
    tarvolo_nsis_change("  Push \"NoModify\"\n  Push \"1\"\n  Call ConditionalAddToRegistry\n"
           "  WriteRegDWORD SHCTX \"${key}\" \"NoModify\" 1\n")

    # The Start menu's uninstall entry, named in the install's language.
    tarvolo_nsis_change("CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk\""
           "CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\$(UninstallLink).lnk\"")

    # No empty vendor key is left behind.
    tarvolo_nsis_change("  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n"
           "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"
  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\"\n")

    # An install over an older one goes to the older one's folder, wherever
    # the player put it: one copy, one uninstall entry.
    tarvolo_nsis_change("  StrCmp \"@CPACK_NSIS_MODIFY_PATH@\" \"ON\" 0 noOptionsPage\n"
           "  StrCmp \"$IS_DEFAULT_INSTALLDIR\" \"1\" 0 installedNowhere
    ReadRegStr $0 SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\" \"\"
    StrCmp $0 \"\" installedNowhere
      StrCpy $INSTDIR $0
  installedNowhere:

  StrCmp \"@CPACK_NSIS_MODIFY_PATH@\" \"ON\" 0 noOptionsPage\n")

    file(WRITE "${output_dir}/NSIS.template.in" "${script}")
endfunction()
