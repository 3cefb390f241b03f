// 初回起動: settings the game keeps from run to run (the first start only;
// later starts read them back from the system data file).
SetSysParam($sys_scriptfolder, ./sce);
// What the title page's first button starts, and where the menus open.
SetSysParam($sys_startfunction, Start);
SetSysParam($sys_savepage, 3);
SetSysParam($sys_saveomakepage, 7);
// Screen effects on; music, effects and voices on at these volumes (0-10000).
SetSysParam($sys_dispeff, 1);
SetSysParam($sys_crt, 0);
SetSysParam($sys_bgm, 1);
SetSysParam($sys_bgmvol, 7500);
SetSysParam($sys_eff, 1);
SetSysParam($sys_effvol, 10000);
SetSysParam($sys_voice, 1);
SetSysParam($sys_vsw1, 1);
SetSysParam($sys_vsw2, 1);
SetSysParam($sys_vsw3, 1);
SetSysParam($sys_vsw4, 1);
SetSysParam($sys_vsw5, 1);
SetSysParam($sys_vsw6, 1);
SetSysParam($sys_vsw7, 1);
SetSysParam($sys_voice1, 10000);
SetSysParam($sys_voice2, 10000);
SetSysParam($sys_voice3, 10000);
SetSysParam($sys_voice4, 10000);
SetSysParam($sys_voice5, 10000);
SetSysParam($sys_voice6, 10000);
SetSysParam($sys_voice7, 10000);
// Each heroine's clear flags: the first is set by her ending and brings up
// the second title (title.sce); the second and third belong to later
// stages of the route state, which this short game does not reach.
SetSysParam($aoi_clear_1, 0);
SetSysParam($hin_clear_1, 0);
SetSysParam($mio_clear_1, 0);
SetSysParam($rin_clear_1, 0);
SetSysParam($sak_clear_1, 0);
SetSysParam($yui_clear_1, 0);
// Auto mode waits this many ms per ten characters; skip mode passes read text only.
SetSysParam($sys_autospeed, 500);
SetSysParam($sys_skipmode, 0);
SetSysParam($sys_skiplock, 0);

// メッセージウィンドウ: the frame (layer 1000) along the bottom of the screen,
// the text from (44, 478), 24-pixel gothic, 40 ms a character.
SetSysParam($Print_id, 1000);
SetSysParam($Print_bmpname, ./gfb/system/txt_base.gfb);
SetSysParam($Print_bmpx, 0);
SetSysParam($Print_bmpy, 450);
SetSysParam($Print_x, 44);
SetSysParam($Print_y, 478);
SetSysParam($Print_fontsize, 24);
SetSysParam($Print_fontname, ＭＳ ゴシック);
SetSysParam($Print_sw, 0);
SetSysParam($Print_lfsp, 6);
SetSysParam($Print_wait, 40);
// White for new text, a pale gold for text read before.
SetSysParam($Print_color, 16777215);
SetSysParam($Print_prevcolor, 10547455);
// The speaker's name plate over the window's top-left corner.
SetSysParam($Print_namebmp, ./gfb/system/name.gfb);
SetSysParam($Print_namebmpid, 1001);
SetSysParam($Print_namebmpx, 24);
SetSysParam($Print_namebmpy, 414);

// 選択肢: Select's buttons, 500 x 40, with 20-pixel white text.
SetSysParam($select_offbmp, ./gfb/system/sel_off.gfb);
SetSysParam($select_onbmp, ./gfb/system/sel_on.gfb);
SetSysParam($select_fontsize, 20);
SetSysParam($select_color, 16777215);
SetSysParam($select_width, 500);
SetSysParam($select_height, 40);
