{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fmodern Courier;}}
\f0\fs20
\par {\b Parameter report}
\par Device type: $$Type
\par Software version: $$Version
\par Date: $$Date

\par {\b Controller identity}
\par   Device name: $$DIN

\par {\b Controller host}
\par   Host baud rate: $$HSB
\par   Host data format: $$HSD
\par   Host stop bits: $$HSS

\par {\b Network members}
\par   Network members: $$OML
\par   Redundancy role: $$OMT

\par {\b Operating data}
\par   Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
\par   Notebook: $$TXu
\par   Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
\par   Counters: $$CNh  $$CNs
\par   Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

\par {\b Extra commands}
$$Extras
}
