// èââÒãNìÆ: settings the game keeps from run to run (the first start only;
// later starts read them back from the system data file).
SetSysParam($sys_scriptfolder, ./sce);
// Screen effects on, music, effects and voices on at these volumes (0-10000).
SetSysParam($sys_dispeff, 1);
SetSysParam($sys_bgm, 1);
SetSysParam($sys_bgmvol, 8000);
SetSysParam($sys_eff, 1);
SetSysParam($sys_effvol, 9000);
SetSysParam($sys_voice, 1);
SetSysParam($sys_crt, 0);
// What the title page's first button starts.
SetSysParam($sys_startfunction, Start);
SetSysParam($sys_savepage, 3);
SetSysParam($sys_saveomakepage, 7);
