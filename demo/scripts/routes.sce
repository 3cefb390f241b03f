// あさやけの庭 - 個別ルート. Shipped compiled.
// Each route ends with the heroine's two ending pictures and sets her
// first clear flag, which the second title reads.

// 葵: the station, where the story began.
scene_ao01(){
  Clear(./gfb/bg/dawn.gfb, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_aoi.gef, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(葵);
  Print(「来てくれると思ってた。ここ、あなたが帰ってきた場所だから」, ./ogg/voice/aoi_006.ogg);
  Print(夜明け前の駅のホーム。/n始発を待つ人は、まだ誰もいない。);
  Name(葵);
  Print(「七年間、毎年この日に来てたの。/nいつか同じ電車で、あなたが降りてくる気がして」, ./ogg/voice/aoi_007.ogg);
  Print(僕は何も言えずに、ただ葵の手を取った。/n指先が、少しだけ冷たかった。);
  Print(「ずっと、待っててくれたんだね」と言うと、/n葵は泣きそうな顔で笑って、小さくうなずいた。);
  ShowText(0, 1);
  Clear(./gfb/ev/aoi01_01.gfb, DRAW_ALPHA, 1000);
  Name(葵);
  Print(「行こう。みんなが待ってる。……あさやけの庭へ」, ./ogg/voice/aoi_008.ogg);
  Clear(./gfb/ev/aoi01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(坂を上りきったとき、最初の光が二人を照らした。);
  SetSysParam($aoi_clear_1, 1);
  call(ReplayEnd);
}

// 陽菜: the school, on the roof.
scene_hi01(){
  Clear(./gfb/bg/school.jpg, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_hin.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(陽菜);
  Print(「屋上ってね、この町で一番早く朝が来る場所なんだよ」, ./ogg/voice/hin_005.ogg);
  Print(いつも元気な陽菜が、今日は少しだけ静かだった。);
  Print(フェンスの向こうで、町がゆっくりと青く明るんでいく。/n陽菜は手すりに両手をのせて、深呼吸をひとつした。);
  Name(陽菜);
  Print(「あのね。七年前、言えなかったことがあるの。/n……今なら言えるかな」, ./ogg/voice/hin_006.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/hin01_01.gfb, DRAW_ALPHA, 1000);
  Name(陽菜);
  Print(「ずっと、会いたかった！」, ./ogg/voice/hin_007.ogg);
  Clear(./gfb/ev/hin01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(陽菜の笑顔は、朝日よりもまぶしかった。);
  SetSysParam($hin_clear_1, 1);
  call(ReplayEnd);
}

// 澪: the library, among the star books.
scene_mi01(){
  Clear(./gfb/bg/room.bmp, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_mio.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(澪);
  Print(「閉館後の書庫、特別に開けてもらったの」, ./ogg/voice/mio_006.ogg);
  Print(窓の外はもう暗い。/n机の上のスタンドだけが、並んだ背表紙を照らしていた。);
  Print(澪は星座の書の最後のページを開いた。/nそこには、子供の字で七人の名前が書いてあった。);
  Name(澪);
  Print(「あなたが書いたの。いつか一緒に、ほんものの星座表を作ろうって」, ./ogg/voice/mio_007.ogg);
  Print(覚えている。七年前の夏、星の書を広げて、/n僕は「大きくなったら、全部の星に名前をつける」と言ったのだ。);
  Name(澪);
  Print(「わたし、あれから星の勉強をしてるの。/nいつか、あなたに教えてあげられるように」, ./ogg/voice/mio_012.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/mio01_01.gfb, DRAW_ALPHA, 1000);
  Name(澪);
  Print(「……今度は、二人で作ろう」, ./ogg/voice/mio_008.ogg);
  Clear(./gfb/ev/mio01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(澪が小さく笑った。初めて見る、まっすぐな笑顔だった。);
  SetSysParam($mio_clear_1, 1);
  call(ReplayEnd);
}

// 凛: the shrine, after the festival is cleared away.
scene_ri01(){
  Clear(./gfb/bg/festival.gfb, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_rin.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(凛);
  Print(「片付けまで手伝うとは、物好きだな」, ./ogg/voice/rin_006.ogg);
  Print(提灯を外し終えた境内で、凛は大きく伸びをした。);
  Print(委員長の腕章を外すと、凛はふっと年相応の顔になった。/n石段に腰かけて、空になった境内を眺めている。);
  Name(凛);
  Print(「みんなをまとめるのは好きだ。でも、/nたまには誰かに頼ってもいいのかもしれない」, ./ogg/voice/rin_007.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/rin01_01.gfb, DRAW_ALPHA, 1000);
  Name(凛);
  Print(「……お前になら、頼ってもいい」, ./ogg/voice/rin_008.ogg);
  Clear(./gfb/ev/rin01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(並んで見上げた空が、ゆっくりと白んでいった。);
  SetSysParam($rin_clear_1, 1);
  call(ReplayEnd);
}

// 咲: the beach, with her camera.
scene_sa01(){
  Clear(./gfb/bg/sea.gfb, DRAW_ALPHA, 800);
  PlaySound(8, ./ogg/se/waves.ogg, 1, 500);
  Draw(1, ./gfb/chara/wl_sak.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(咲);
  Print(「夜明けの海を撮るのが、ずっと夢だったんだ」, ./ogg/voice/sak_004.ogg);
  Print(咲は三脚を立てて、水平線にレンズを向けた。);
  Print(波打ち際に、二人分の足あとが続いている。/n東の空の端が、ほんの少しだけ白くなってきた。);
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
  call(ReplayEnd);
}

// 結衣: the cafe, where she works on Sundays.
scene_yu01(){
  Clear(./gfb/bg/sunset.jpg, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_yui.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(結衣);
  Print(「いらっしゃいませ！　……って、先輩！？」, ./ogg/voice/yui_004.ogg);
  Print(喫茶店のエプロン姿の結衣が、お盆を落としそうになった。);
  Print(閉店間際の店内には、コーヒーの香りだけが残っていた。/n結衣は慣れた手つきで、カウンターにカップをふたつ並べる。);
  Name(結衣);
  Print(「わたし、もう子供じゃないですよ。/n明日の朝、それを証明してみせますから」, ./ogg/voice/yui_005.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/yui01_01.gfb, DRAW_ALPHA, 1000);
  Name(結衣);
  Print(「先輩の隣で、朝を見たかったんです」, ./ogg/voice/yui_006.ogg);
  Clear(./gfb/ev/yui01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(結衣の髪に、最初の光が金色に溶けていった。);
  SetSysParam($yui_clear_1, 1);
  call(ReplayEnd);
}

// The second title's heroine buttons start a finished route again: her
// ending, the epilogue and the closing movie, then back to the title.
aoi_main(){
  call(scene_ao01);
  call(Ending);
}
hin_main(){
  call(scene_hi01);
  call(Ending);
}
mio_main(){
  call(scene_mi01);
  call(Ending);
}
rin_main(){
  call(scene_ri01);
  call(Ending);
}
sak_main(){
  call(scene_sa01);
  call(Ending);
}
yui_main(){
  call(scene_yu01);
  call(Ending);
}
