
// 凛: the shrine, after the festival is cleared away.
scene_ri01(){
  Clear(./gfb/bg/festival.gfb, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_rin.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(凛);
  Print(「片付けまで手伝うとは、物好きだな」, ./ogg/voice/rin_006.ogg);
  Print(提灯を外し終えた境内で、凛は大きく伸びをした。);
  Name(凛);
  Print(「みんなをまとめるのは好きだ。でも、/nたまには誰かに頼ってもいいのかもしれない」, ./ogg/voice/rin_007.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/rin01_01.gfb, DRAW_ALPHA, 1000);
  Name(凛);
  Print(「……お前になら、頼ってもいい」, ./ogg/voice/rin_008.ogg);
  Clear(./gfb/ev/rin01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(並んで見上げた空が、ゆっくりと白んでいった。);
  SetSysParam($rin_clear_1, 1);
}

// 咲: the beach, with her camera.
scene_sa01(){
  Clear(./gfb/bg/sea.gfb, DRAW_ALPHA, 800);
  PlaySound(8, ./ogg/se/waves.ogg, 1, 500);
  Draw(1, ./gfb/chara/wl_sak.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(咲);
  Print(「夜明けの海を撮るのが、ずっと夢だったんだ」, ./ogg/voice/sak_004.ogg);
  Print(咲は三脚を立てて、水平線にレンズを向けた。);
  Name(咲);
  Print(「でもね、今日は風景じゃなくて……/nあなたと一緒に写りたい」, ./ogg/voice/sak_005.ogg);
  ShowText(0, 1);
  StopSound(8, 1000);
  Clear(./gfb/ev/sak01_01.gfb, DRAW_ALPHA, 1000);
  Name(咲);
  Print(「あと十秒。……笑って！」, ./ogg/voice/sak_006.ogg);
  Clear(./gfb/ev/sak01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(シャッターの音と一緒に、太陽が海から顔を出した。);
  SetSysParam($sak_clear_1, 1);
}

// 結衣: the cafe, where she works on Sundays.
scene_yu01(){
  Clear(./gfb/bg/sunset.jpg, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_yui.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(結衣);
  Print(「いらっしゃいませ！　……って、先輩！？」, ./ogg/voice/yui_004.ogg);
  Print(喫茶店のエプロン姿の結衣が、お盆を落としそうになった。);
  Name(結衣);
  Print(「わたし、もう子供じゃないですよ。/n明日の朝、それを証明してみせますから」, ./ogg/voice/yui_005.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/yui01_01.gfb, DRAW_ALPHA, 1000);
  Name(結衣);
  Print(「先輩の隣で、朝を見たかったんです」, ./ogg/voice/yui_006.ogg);
  Clear(./gfb/ev/yui01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(結衣の髪に、最初の光が金色に溶けていった。);
  SetSysParam($yui_clear_1, 1);
}
