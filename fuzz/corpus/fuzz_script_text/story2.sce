
// 夏祭り: the festival and the fireworks.
scene_co03(){
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/festival.gfb, ./gfb/rule/diagonal.gfb, DRAW_UTRANS, 900);
  PlayBgm(./ogg/bgm/M_05.ogg, 1000);
  Print(祭りの夜。神社へ続く参道に、提灯の明かりがどこまでも続いている。);
  Draw(1, ./gfb/chara/ws_aoi.gef, 20, 190, 0, 0, 0, DRAW_MASK, 2, ./gfb/chara/ws_hin.gfb, 150, 190, 0, 0, 0, DRAW_MASK, 3, ./gfb/chara/ws_mio.gfb, 280, 190, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Draw(4, ./gfb/chara/ws_rin.gfb, 400, 190, 0, 0, 0, DRAW_MASK, 5, ./gfb/chara/ws_sak.gfb, 520, 190, 0, 0, 0, DRAW_MASK, 6, ./gfb/chara/ws_yui.gfb, 640, 190, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(陽菜);
  Print(「全員そろった！　七年ぶりの六人……じゃなくて七人だね」, ./ogg/voice/hin_004.ogg);
  Name(咲);
  Print(「はい、みんな寄って。記念写真、撮るよー」, ./ogg/voice/sak_003.ogg);
  Flash(300, 0xFFFFFF);
  Print(フラッシュの光の中で、みんなが同じように笑っていた。);
  Name(凛);
  Print(「もうすぐ花火だ。浜のほうがよく見える」, ./ogg/voice/rin_005.ogg);
  ShowText(0, 1);
  // The fireworks: three variants of the event picture, one after another.
  StopBgm(600);
  Clear(./gfb/ev/eve01_01.gfb, DRAW_ALPHA, 800);
  PlaySound(9, ./ogg/se/chime.ogg, 0, 0);
  PlayBgm(./ogg/bgm/M_02.ogg, 1000);
  Print(最初の花火が、夜の海の上で大きく開いた。);
  Clear(./gfb/ev/eve01_02.gfb, DRAW_ALPHA, 500);
  Name(結衣);
  Print(「きれい……！　先輩、見てますか？」, ./ogg/voice/yui_003.ogg);
  Clear(./gfb/ev/eve01_03.gfb, DRAW_ALPHA, 500);
  Shake(1, 1);
  Print(空いっぱいの光。遅れて届く音が、胸の奥まで響いてくる。);
  Name(澪);
  Print(「明日の朝。……忘れないでね」, ./ogg/voice/mio_005.ogg);
  Print(花火が終わるころ、僕は決めていた。/n約束の朝の前に、ちゃんと話したい人がいる。);
}

// 日曜日: the map of the town; each heroine waits somewhere.
Sunday(){
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/dawn.gfb, DRAW_ALPHA, 800);
  PlayBgm(./ogg/bgm/M_04.ogg, 1000);
  Print(祭りの次の日、日曜日の夕方。/n約束の夜明けまで、あと半日。);
  Print(みんなは町のどこかで、それぞれ明日を待っている。/n会いに行くのは――);
  // The window would hide the beach: the map's own heading asks instead.
  ShowText(0, 1);
  // The third choice: the map; the heroines stand at the station, the
  // school, the library, the shrine, the beach and the cafe. The answer is
  // the heroine chosen (1 to 6), not her place.
  $place = SetMap(1, 2, 7, 4, 6, 9);
}
