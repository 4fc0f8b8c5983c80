<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>QtAbout</name>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>&quot;I prefer to live in my own little bubble of my own reality.&quot;</source>
        <translation>“나는 나만의 작은 현실의 거품 속에서 사는 것이 좋다.”</translation>
    </message>
</context>
<context>
    <name>QtSettings</name>
    <message>
        <source>Built today, %1</source>
        <translation>오늘 빌드됨, %1</translation>
    </message>
    <message>
        <source>Built yesterday, %1</source>
        <translation>어제 빌드됨, %1</translation>
    </message>
    <message numerus="yes">
        <source>Built on %1, %2 days ago</source>
        <translation>
            <numerusform>%1에 빌드됨, %2일 전</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenGL is not available.</source>
        <translation>OpenGL을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Running on </source>
        <translation>실행 환경: </translation>
    </message>
    <message numerus="yes">
        <source> using %1 threads.</source>
        <translation>
            <numerusform>, 스레드 %1개 사용.</numerusform>
        </translation>
    </message>
    <message>
        <source>About...</source>
        <translation>정보...</translation>
    </message>
    <message>
        <source>Live preview</source>
        <translation>실시간 미리 보기</translation>
    </message>
    <message>
        <source>The screen saver&apos;s animated scene: soft spheres that drift and melt into one another while the camera circles them.</source>
        <translation>화면 보호기의 움직이는 장면: 부드러운 구들이 떠다니며 서로 녹아들고, 카메라가 그 주위를 돕니다.</translation>
    </message>
</context>
</TS>
